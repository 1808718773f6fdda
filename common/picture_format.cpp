#include "common/picture_format.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "common/bitmap_file.h"
#include "common/picture_rows.h"
#include "common/png_file.h"
#include "common/png_read.h"

namespace {

bool IsWhole(const Bitmap& bitmap, const PixelRect& area) {
    return area.left == 0 && area.top == 0 && area.right == bitmap.Width() &&
           area.bottom == bitmap.Height();
}

// A part of the picture goes out as a 32-bit copy of that part; the whole picture as it is, so
// that a picture of 8 bits and fewer keeps its palette and its RLE rows.
bool SaveBmp(const std::string& path, const Bitmap* bitmap, const PixelRect& area,
             const PictureText&) {
    std::unique_ptr<Bitmap> part;
    if (bitmap && !IsWhole(*bitmap, area) && AreaInside(*bitmap, area)) {
        part = Bitmap::Create(area.Width(), area.Height(), 32);
        for (int y = 0; part && y < part->Height(); ++y)
            ReadRow32(*bitmap, area.left, area.top + y, part->Width(), part->Row32(y));
        bitmap = part.get();
    } else if (bitmap && !IsWhole(*bitmap, area)) {
        bitmap = nullptr;  // nothing inside to write: the no-picture warning
    }
    return SaveBitmapFileReplacing(
        path, [bitmap](File& file) { return SaveBitmapFile(file, bitmap) == 0; });
}

bool SavePng(const std::string& path, const Bitmap* bitmap, const PixelRect& area,
             const PictureText& text) {
    if (!bitmap)
        return SavePngFile(path, bitmap);
    return SavePngFile(path, *bitmap, area, text);
}

constexpr PictureFormatInfo kFormats[] = {
    {PictureFormat::kBmp, "bmp", "BMP Files", "BM", SaveBmp, LoadBitmapFile},
    {PictureFormat::kPng, "png", "PNG Files", "\x89PNG\r\n\x1a\n", SavePng, ReadPngFile},
};

// The longest signature: as many bytes are looked at before a file is read.
constexpr std::size_t kSignatureBytes = 8;

bool StartsWith(const std::uint8_t* bytes, std::size_t count, std::string_view signature) {
    return count >= signature.size() &&
           std::equal(signature.begin(), signature.end(), bytes,
                      [](char s, std::uint8_t b) { return static_cast<std::uint8_t>(s) == b; });
}

// The readable format the file's first bytes belong to; BMP when none.
const PictureFormatInfo& FormatOfContent(File& file) {
    const PictureFormatInfo* format = ReadableFormatOfContent(file);
    return format ? *format : PictureFormatOf(PictureFormat::kBmp);
}

}  // namespace

const PictureFormatInfo* ReadableFormatOfContent(File& file) {
    const std::int64_t start = file.Position();
    if (start < 0)
        return nullptr;
    std::uint8_t bytes[kSignatureBytes];
    const std::size_t count = file.Read(bytes, sizeof bytes);
    if (!file.Seek(start, File::SeekOrigin::Begin))
        return nullptr;
    for (const PictureFormatInfo& row : kFormats) {
        if (row.read && StartsWith(bytes, count, row.signature))
            return &row;
    }
    return nullptr;
}

std::string ReadableFormatNames(std::string_view joint) {
    std::string names;
    for (const PictureFormatInfo& row : kFormats) {
        if (!row.read)
            continue;
        if (!names.empty())
            (names += ' ') += joint;
        if (!names.empty())
            names += ' ';
        for (char c : row.extension)
            names += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return names;
}

std::span<const PictureFormatInfo> PictureFormats() {
    return kFormats;
}

const PictureFormatInfo& PictureFormatOf(PictureFormat format) {
    for (const PictureFormatInfo& row : kFormats) {
        if (row.format == format)
            return row;
    }
    return kFormats[0];
}

bool HasExtension(std::string_view path, std::string_view extension) {
    // Something must precede the extension: a name that is just ".png" does not count as having
    // it.
    if (path.size() <= extension.size())
        return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(end[i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    }
    return true;
}

PictureFormat PictureFormatForName(std::string_view path, PictureFormat otherwise) {
    for (const PictureFormatInfo& row : kFormats) {
        if (path.size() > row.extension.size() + 1 &&
            path[path.size() - row.extension.size() - 1] == '.' &&
            HasExtension(path, row.extension))
            return row.format;
    }
    return otherwise;
}

bool SavePicture(const std::string& path, const Bitmap* bitmap) {
    return SavePicture(path, PictureFormatForName(path), bitmap);
}

bool SavePicture(const std::string& path, const Bitmap* bitmap, const PixelRect& area) {
    return SavePicture(path, PictureFormatForName(path), bitmap, area);
}

bool SavePicture(const std::string& path, PictureFormat format, const Bitmap* bitmap) {
    const PixelRect whole =
        bitmap ? PixelRect{0, 0, bitmap->Width(), bitmap->Height()} : PixelRect{};
    return SavePicture(path, format, bitmap, whole);
}

bool SavePicture(const std::string& path, PictureFormat format, const Bitmap* bitmap,
                 const PixelRect& area, const PictureText& text) {
    return PictureFormatOf(format).save(path, bitmap, area, text);
}

std::unique_ptr<Bitmap> ReadPicture(File& file) {
    return FormatOfContent(file).read(file);
}

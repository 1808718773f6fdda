// The WebAssembly build of the PNG writers. The page encodes its pictures with the browser's own
// encoders (canvas.toBlob), and the encoder libraries are not built for WebAssembly, so here a
// PNG file is not written (films have encoders of their own there: gif_movie_own.cpp,
// webp_frame_own.cpp), and a world file's picture is embedded uncompressed. PNG files are
// decoded by the browser beforehand (browser_decoded_png.h).
#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "common/browser_decoded_png.h"
#include "common/picture_rows.h"
#include "common/png_file.h"
#include "common/write_file_replacing.h"

namespace {

constexpr const char* kNotInTheBrowser = "this format is written by the page, not the module";

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t count, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < count; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

// A chunk: length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t count) {
    std::uint8_t head[8];
    PutBigEndian(head, static_cast<std::uint32_t>(count));
    std::memcpy(head + 4, type, 4);
    out.insert(out.end(), head, head + 8);
    if (count)
        out.insert(out.end(), data, data + count);
    std::uint32_t crc = Crc32(head + 4, 4, 0xffffffffu);
    crc = Crc32(data, count, crc) ^ 0xffffffffu;
    std::uint8_t tail[4];
    PutBigEndian(tail, crc);
    out.insert(out.end(), tail, tail + 4);
}

struct DecodedPng {
    std::vector<std::uint8_t> png;
    std::unique_ptr<Bitmap> picture;  // nullptr: the browser could not decode it, for trouble
    std::string trouble;
};

std::vector<DecodedPng>& DecodedPngs() {
    static std::vector<DecodedPng> kept;
    return kept;
}

}  // namespace

void KeepBrowserDecodedPng(std::vector<std::uint8_t> png, std::unique_ptr<Bitmap> picture) {
    if (picture && picture->BitCount() == 32)
        DecodedPngs().push_back({std::move(png), std::move(picture), {}});
}

void KeepBrowserPngTrouble(std::vector<std::uint8_t> png, std::string reason) {
    DecodedPngs().push_back({std::move(png), nullptr, std::move(reason)});
}

void ForgetBrowserDecodedPngs() {
    DecodedPngs().clear();
}

bool StreamPngFile(const Bitmap&, const PixelRect&, PieceWriter&, std::string& reason,
                   const PictureText&) {
    reason = kNotInTheBrowser;
    return false;
}

bool SavePngFile(const std::string& path, const Bitmap&, const PixelRect&, const PictureText&) {
    ReportFileNotWritten(path, kNotInTheBrowser);
    return false;
}

// A picture for a world file to embed: a valid PNG file with its pixels stored uncompressed
// (the deflate stream's stored blocks, no zlib here), 8-bit RGB, which every PNG reader reads as
// these very pixels.
bool EncodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& bytes, std::string& reason) {
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const std::uint64_t raw = (std::uint64_t{static_cast<std::uint32_t>(w)} * 3 + 1) * h;
    if (w < 1 || h < 1 || raw > (std::uint64_t{1} << 31)) {
        reason = "the picture is larger than a PNG file of this page can hold";
        return false;
    }
    try {
        std::vector<std::uint8_t> zlib = {0x78, 0x01};
        zlib.reserve(raw + raw / 65535 * 5 + 16);
        std::uint32_t a = 1;
        std::uint32_t b = 0;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3 + 1);
        std::vector<Pixel32> pixels(static_cast<std::size_t>(w));
        std::vector<std::uint8_t> pending;
        std::uint64_t left = raw;
        const auto store = [&](const std::uint8_t* data, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                a = (a + data[i]) % 65521;
                b = (b + a) % 65521;
            }
            pending.insert(pending.end(), data, data + count);
            while (pending.size() >= 65535 || (left == 0 && !pending.empty())) {
                const std::size_t n = std::min<std::size_t>(pending.size(), 65535);
                const bool last = left == 0 && n == pending.size();
                zlib.insert(zlib.end(),
                            {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(n),
                             static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(~n),
                             static_cast<std::uint8_t>(~n >> 8)});
                zlib.insert(zlib.end(), pending.begin(),
                            pending.begin() + static_cast<std::ptrdiff_t>(n));
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
            }
        };
        for (int y = 0; y < h; ++y) {
            ReadRow32(bitmap, 0, y, w, pixels.data());
            row[0] = 0;  // no filter
            for (int x = 0; x < w; ++x) {
                row[1 + 3 * x] = static_cast<std::uint8_t>(pixels[x] >> 16);
                row[2 + 3 * x] = static_cast<std::uint8_t>(pixels[x] >> 8);
                row[3 + 3 * x] = static_cast<std::uint8_t>(pixels[x]);
            }
            left -= row.size();
            store(row.data(), row.size());
        }
        const std::uint32_t adler = (b << 16) | a;
        for (int shift = 24; shift >= 0; shift -= 8)
            zlib.push_back(static_cast<std::uint8_t>(adler >> shift));

        bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::uint8_t header[13] = {};
        PutBigEndian(header, static_cast<std::uint32_t>(w));
        PutBigEndian(header + 4, static_cast<std::uint32_t>(h));
        header[8] = 8;  // bits a channel
        header[9] = 2;  // RGB
        PutChunk(bytes, "IHDR", header, sizeof header);
        PutChunk(bytes, "IDAT", zlib.data(), zlib.size());
        PutChunk(bytes, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        reason = kOutOfMemoryReason;
        return false;
    }
    return true;
}

// As the native decoder gives it: opaque, any transparency laid over white (rounded to nearest).
std::unique_ptr<Bitmap> DecodePng(const std::uint8_t* bytes, std::size_t count,
                                  std::string& reason) {
    const auto& kept = DecodedPngs();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const DecodedPng& d) {
        return d.png.size() == count && std::equal(d.png.begin(), d.png.end(), bytes);
    });
    if (found == kept.end()) {
        reason = "the browser could not decode the picture";
        return nullptr;
    }
    if (!found->picture) {
        reason = found->trouble;
        return nullptr;
    }
    const Bitmap& from = *found->picture;
    std::unique_ptr<Bitmap> picture = Bitmap::Create(from.Width(), from.Height(), 32);
    if (!picture) {
        reason = kOutOfMemoryReason;
        return nullptr;
    }
    for (int y = 0; y < from.Height(); ++y) {
        const Pixel32* in = from.Row32(y);
        Pixel32* out = picture->Row32(y);
        for (int x = 0; x < from.Width(); ++x) {
            const Pixel32 p = in[x];
            const std::uint32_t a = p >> 24;
            Pixel32 over = 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = (p >> shift) & 0xff;
                over |= ((c * a + 127) / 255 + 255 - a) << shift;
            }
            out[x] = over;
        }
    }
    return picture;
}

bool SavePngFile(const std::string& path, const Bitmap*) {
    ReportFileNotWritten(path, kNotInTheBrowser);
    return false;
}

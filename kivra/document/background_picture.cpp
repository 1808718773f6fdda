#include "kivra/document/background_picture.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/picture_format.h"
#include "platform/sys/file.h"
#include "platform/sys/warning.h"

namespace {

std::size_t BitmapBytes(const Bitmap* bitmap) {
    if (!bitmap)
        return 0;
    return static_cast<std::size_t>(Bitmap::StrideFor(bitmap->Width(), bitmap->BitCount())) *
           static_cast<std::size_t>(bitmap->Height());
}

}  // namespace

std::size_t BackgroundPicture::Bytes() const {
    return BitmapBytes(stretched ? stretched->Picture() : nullptr) + BitmapBytes(original.get()) +
           png.capacity() + path.capacity();
}

bool IsReadablePicture(const std::string& path) {
    const std::unique_ptr<StdFile> file = StdFile::Open(path);
    if (!file || ReadableFormatOfContent(*file))
        return true;  // a file that cannot be opened gets the open failure's warning
    const std::string name = std::filesystem::path(path).filename().string();
    ShowWarning(kBackgroundCaption,
                name + " is not a picture that can be a background: it is neither a " +
                    ReadableFormatNames("nor a") + " file.");
    return false;
}

bool StretchedBackground(const std::string& path, const MemoryBitmap& like,
                         BackgroundPicture& picture) {
    if (!IsReadablePicture(path))
        return false;
    MemoryBitmap loaded;  // takes the picture at its own size
    if (!loaded.LoadFile(path) || !loaded.Picture())
        return false;
    if (!StretchedBackground(loaded.ReleaseBitmap(), like, picture))
        return false;
    picture.path = AbsolutePath(path);
    return true;
}

bool StretchedBackground(std::unique_ptr<Bitmap> original, const MemoryBitmap& like,
                         BackgroundPicture& picture) {
    if (!original)
        return false;
    auto stretched = std::make_unique<MemoryBitmap>();
    stretched->color = like.color;
    stretched->keepLoadedSize = false;
    stretched->Resize(like.Width(), like.Height());
    if (!stretched->Picture())
        return false;  // the allocation box has been shown
    // The whole picture over the whole bitmap, whatever its aspect, as a loaded file is.
    stretched->StretchBlt(0, 0, stretched->Width(), stretched->Height(), *original, 0, 0,
                          original->Width(), original->Height());
    picture.stretched = std::move(stretched);
    picture.original = std::move(original);
    picture.loaded = true;
    return true;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

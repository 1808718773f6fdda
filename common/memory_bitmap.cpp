#include "common/memory_bitmap.h"

#include <algorithm>
#include <utility>

#include "common/bitmap_file.h"
#include "common/dib_conversion.h"
#include "common/packed_dib.h"
#include "common/picture_format.h"
#include "common/quilddib_messages.h"
#include "platform/gfx/blit.h"
#include "platform/sys/clipboard.h"
#include "platform/sys/resources.h"
#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning.h"

namespace {

// A bitmap resource holds the bytes of a BMP file. One that is missing, or whose bytes hold no
// picture, is no bitmap; it is never reported as a file error.
std::unique_ptr<Bitmap> BitmapFromResource(std::string_view name) {
    const std::span<const std::uint8_t> bytes = FindResource(name);
    // The size test comes first because it makes the two signature bytes readable; an empty span
    // ends here too.
    if (bytes.size() < kBitmapFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return nullptr;
    // A packed DIB starts after the BMP file header, so only the bytes behind that header are
    // counted and copied.
    const std::size_t size = bytes.size() - kBitmapFileHeaderSize;
    if (static_cast<std::int64_t>(size) > kMaxPackedDibSize)
        return nullptr;
    std::unique_ptr<PackedDib> dib = PackedDib::Allocate(size);
    if (!dib)
        return nullptr;
    std::copy(bytes.begin() + kBitmapFileHeaderSize, bytes.end(), dib->Data());
    return DIBToBitmap(*dib);
}

}  // namespace

MemoryBitmap::MemoryBitmap() {
    Create();
}

// The asked size must be set before Create, which reads it, and Clear needs the bitmap that Create
// selects.
MemoryBitmap::MemoryBitmap(Color c) : color(c), keepLoadedSize(false) {
    const ScreenMetrics& metrics = GetScreenMetrics();
    askedWidth_ = metrics.fullScreenClientWidth;
    askedHeight_ = metrics.fullScreenClientHeight - metrics.menuBarHeight;
    Create();
    Clear();
}

// The qualified call names this class's Destroy, the version that applies once a derived part is
// already gone.
MemoryBitmap::~MemoryBitmap() {
    MemoryBitmap::Destroy();
}

// Expects Destroy to have run if there was a bitmap: the assignment frees an earlier one while it
// would still be selected. On failure a null bitmap is selected and the asked size stays for a
// later attempt.
void MemoryBitmap::Create() {
    // Zero-filled, so a new bitmap is black.
    bitmap_ = Bitmap::Create(askedWidth_, askedHeight_, 32);
    SelectBitmap(bitmap_.get());
    if (!bitmap_)
        ShowWarning(kBitmapAllocCaption, kMemoryProblemsText);
}

void MemoryBitmap::Destroy() {
    // Deselected first, so that the device context never refers to the freed bitmap.
    SelectBitmap(nullptr);
    bitmap_.reset();
    RestoreState(DcState{});
}

void MemoryBitmap::CopyFrom(const MemoryBitmap& src) {
    // Copying onto itself would lose the picture, since Resize destroys it before the pixels are
    // read.
    if (&src == this)
        return;
    Resize(src.Width(), src.Height());
    color = src.color;
    keepLoadedSize = src.keepLoadedSize;
    BitBlt(0, 0, Width(), Height(), src, 0, 0);
}

bool MemoryBitmap::SetBitmap(std::unique_ptr<Bitmap> picture) {
    if (!picture)
        return false;
    // Conversion happens in a separate bitmap, so a failed allocation returns with the current
    // picture still selected and intact.
    if (picture->BitCount() != 32) {
        std::unique_ptr<Bitmap> display = Bitmap::Create(picture->Width(), picture->Height(), 32);
        if (!display) {
            ShowWarning(kBitmapAllocCaption, kMemoryProblemsText);
            return false;
        }
        ::BitBlt(*display, 0, 0, picture->Width(), picture->Height(), *picture, 0, 0,
                 RasterOp::Copy);
        picture = std::move(display);
    }
    // The new picture is selected while the old one still exists; the move on the next line then
    // frees the old one.
    SelectBitmap(picture.get());
    bitmap_ = std::move(picture);
    // Keeping the asked size in step means that Width and Height still give this size after
    // ReleaseBitmap, and that a later Create makes it again.
    askedWidth_ = bitmap_->Width();
    askedHeight_ = bitmap_->Height();
    return true;
}

void MemoryBitmap::Resize(int w, int h) {
    Destroy();
    askedWidth_ = w;
    askedHeight_ = h;
    Create();
}

void MemoryBitmap::DrawArea(Dc& target, const PixelRect& area) const {
    target.BitBlt(area.left, area.top, area.Width(), area.Height(), *this, area.left, area.top);
}

MemoryBitmap::Box MemoryBitmap::StretchBox(const PixelRect& rect, int flags) const {
    if (flags & FIT_STRETCH)
        return {rect.left, rect.top, rect.Width(), rect.Height()};
    int w = 0;
    int h = 0;
    // FitSize delivers its result through w and h, which become the box's size; the box may
    // therefore be smaller than rect.
    FitSize(Width(), Height(), rect.Width(), rect.Height(), w, h, flags);
    return {rect.left, rect.top, w, h};
}

void MemoryBitmap::DrawStretched(Dc& target, const PixelRect& rect, int flags) const {
    const Box box = StretchBox(rect, flags);
    target.StretchBlt(box.x, box.y, box.w, box.h, *this, 0, 0, Width(), Height());
}

void MemoryBitmap::StretchInto(MemoryBitmap& target) const {
    target.StretchBlt(0, 0, target.Width(), target.Height(), *this, 0, 0, Width(), Height());
    target.MakeMask();
}

void MemoryBitmap::Grab(const Dc& source, const PixelRect& area) {
    if (&source == this) {
        // Resizing discards this picture, so the area is taken out of it first.
        MemoryBitmap copy;
        // The copy is a different object from source, so this inner call takes the plain path
        // below and the recursion ends after one level.
        copy.Grab(source, area);
        Resize(area.Width(), area.Height());
        BitBlt(0, 0, Width(), Height(), copy, 0, 0);
        return;
    }
    Resize(area.Width(), area.Height());
    BitBlt(0, 0, Width(), Height(), source, area.left, area.top);
}

void MemoryBitmap::DrawAt(Dc& target, PixelPoint p) const {
    target.BitBlt(p.x, p.y, Width(), Height(), *this, 0, 0);
}

void MemoryBitmap::CopyToClipboard(const PixelRect& area) const {
    // The area goes through a temporary whose bitmap is then given away, so this picture and its
    // selection are untouched.
    MemoryBitmap copy;
    copy.Grab(*this, area);
    PutClipboardBitmap(copy.ReleaseBitmap());
}

bool MemoryBitmap::PasteFromClipboard() {
    const Bitmap* pasted = GetClipboardBitmap();
    if (!pasted)
        return false;
    // The clipboard's bitmap is only borrowed, so its pixels are copied into a bitmap of this
    // object's own.
    Resize(pasted->Width(), pasted->Height());
    BitBlt(0, 0, Width(), Height(), *pasted, 0, 0);
    return true;
}

bool MemoryBitmap::LoadFromResource(unsigned id) {
    std::string name = "#";
    // Identifiers wrap at 16 bits: 65537 looks up "#1".
    name += std::to_string(id % 65536);
    return LoadFromResource(name);
}

bool MemoryBitmap::LoadFromResource(std::string_view name) {
    std::unique_ptr<Bitmap> picture = BitmapFromResource(name);
    if (!picture) {
        ShowWarning(kBitmapLoadCaption, name);
        return false;
    }
    return TakeLoadedPicture(std::move(picture));
}

bool MemoryBitmap::ReadFrom(File& file) {
    std::unique_ptr<Bitmap> picture = ReadPicture(file);
    if (!picture) {
        ShowWarning(kBitmapLoadCaption, kBitmapLoadFileText);
        return false;
    }
    return TakeLoadedPicture(std::move(picture));
}

bool MemoryBitmap::LoadFile(const std::string& path) {
    std::unique_ptr<StdFile> file = StdFile::Open(path);
    if (!file) {
        ShowWarning(kQuilddibCaption, kOpenBitmapFileFailed);
        return false;
    }
    return ReadFrom(*file);
}

bool MemoryBitmap::WriteTo(File& file) const {
    // SaveBitmapFile returns an error code, with 0 for success.
    return SaveBitmapFile(file, bitmap_.get()) == 0;
}

bool MemoryBitmap::SaveFile(const std::string& path) const {
    // WriteTo is virtual, so a derived class that overrides it also changes what SaveFile writes.
    return SaveBitmapFileReplacing(path, [this](File& file) { return WriteTo(file); });
}

void MemoryBitmap::Clear() {
    // The earlier brush is put back afterwards, so clearing leaves the caller's drawing state as
    // it was.
    const Brush previous = SelectBrush(SolidBrush(color));
    PatBlt(0, 0, Width(), Height());
    SelectBrush(previous);
}

void MemoryBitmap::Draw(Dc& target, const PixelRect* area) const {
    DrawArea(target, area ? *area : PixelRect{0, 0, Width(), Height()});
}

std::unique_ptr<Bitmap> MemoryBitmap::ReleaseBitmap() {
    // Deselected before ownership leaves, because the new owner may free the bitmap at any time.
    SelectBitmap(nullptr);
    return std::move(bitmap_);
}

bool MemoryBitmap::TakeLoadedPicture(std::unique_ptr<Bitmap> picture) {
    // Adopting the picture can fail when it needs converting; the stretch below keeps the present
    // bitmap and reports success.
    if (keepLoadedSize)
        return SetBitmap(std::move(picture));
    // The whole picture over the whole bitmap, whatever its aspect.
    StretchBlt(0, 0, Width(), Height(), *picture, 0, 0, picture->Width(), picture->Height());
    return true;
}

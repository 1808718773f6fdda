/*
 * Keeps a sprite's picture and mask in step while it is created, copied, loaded, drawn and saved.
 * Loading, pasting and grabbing bring in a picture that still holds the key colour; MakeMask then
 * blackens those pixels in place and marks them white in the mask. Drawing onto a Dc goes ahead
 * only when CanDraw finds both at one size. On the way out FlattenInto puts the key colour back,
 * so clipboard and files get an ordinary picture.
 */
#include "kivra/sprites/transparent_bitmap.h"

#include <new>
#include <utility>

#include "platform/gfx/dc.h"
#include "platform/sys/cursor.h"
#include "platform/sys/warning.h"

namespace {

// A white mask of w x h; nullptr after its box when the object or its bitmap cannot be had.
std::unique_ptr<MemoryBitmap> NewMask(int w, int h) {
    std::unique_ptr<MemoryBitmap> mask;
    try {
        mask = std::make_unique<MemoryBitmap>();
    } catch (const std::bad_alloc&) {
        ShowWarning(kMaskAllocCaption, kMemoryProblemsText);
        return nullptr;
    }
    mask->Resize(w, h);  // shows the allocation box when the bitmap cannot be had
    if (!mask->Picture())
        return nullptr;
    mask->Clear();
    return mask;
}

}  // namespace

TransparentBitmap::TransparentBitmap() {
    // The base constructor made the picture through its own Create; the mask comes here.
    CreateMask();
    MakeMask();
}

TransparentBitmap::~TransparentBitmap() {
    TransparentBitmap::Destroy();
}

void TransparentBitmap::Create() {
    // The picture comes first because CreateMask takes its size from Width() and Height().
    MemoryBitmap::Create();
    CreateMask();
}

void TransparentBitmap::Destroy() {
    MemoryBitmap::Destroy();
    DeleteMask();
}

void TransparentBitmap::CopyFrom(const TransparentBitmap& src) {
    if (&src == this)
        return;
    color = src.color;
    cornerKey = src.cornerKey;
    // The mask is copied below, not rebuilt, because the source picture no longer holds its key
    // colour. The spans are not copied, so the copy needs its own MeasureSpans before DrawMeasured
    // can use them.
    Resize(src.Width(), src.Height());
    BitBlt(0, 0, Width(), Height(), src, 0, 0);
    if (mask && src.mask)
        mask->BitBlt(0, 0, Width(), Height(), *src.mask, 0, 0);
}

void TransparentBitmap::CopyFrom(const MemoryBitmap& src) {
    if (&src == this)
        return;
    MemoryBitmap::CopyFrom(src);
    MakeMask();
}

bool TransparentBitmap::SetBitmap(std::unique_ptr<Bitmap> picture) {
    if (!picture)
        return false;
    // Made before the picture is given up: a load whose mask cannot be had must not leave a
    // sprite with a new picture and no mask, nor run the key and mask steps over the old one.
    std::unique_ptr<MemoryBitmap> fresh = NewMask(picture->Width(), picture->Height());
    // When the base refuses the picture, the new mask is freed on return and the old one stays.
    if (!fresh || !MemoryBitmap::SetBitmap(std::move(picture)))
        return false;
    mask = std::move(fresh);
    return true;
}

bool TransparentBitmap::CanDraw() const {
    const Bitmap* picture = Picture();
    const Bitmap* maskPicture = mask ? mask->Picture() : nullptr;
    return picture && maskPicture && maskPicture->Width() == picture->Width() &&
           maskPicture->Height() == picture->Height();
}

void TransparentBitmap::DrawArea(Dc& target, const PixelRect& area) const {
    if (!CanDraw())
        return;
    const int w = area.Width();
    const int h = area.Height();
    // The area serves as source and target position alike: a left, top of (10, 5) reads from (10,
    // 5) and lands at (10, 5).
    target.MaskedBlt(area.left, area.top, w, h, *this, *mask, area.left, area.top);
}

void TransparentBitmap::DrawStretched(Dc& target, const PixelRect& rect, int flags) const {
    if (!CanDraw())
        return;
    const Box box = StretchBox(rect, flags);
    // The order counts: with OR first, the AND with the black mask would wipe out the colour just
    // drawn. For an opaque 0x80 over 0x33, 0x33 & 0 is 0, then 0 | 0x80 is 0x80.
    target.StretchBlt(box.x, box.y, box.w, box.h, *mask, 0, 0, Width(), Height(), RasterOp::And);
    target.StretchBlt(box.x, box.y, box.w, box.h, *this, 0, 0, Width(), Height(), RasterOp::Or);
}

void TransparentBitmap::DrawAt(Dc& target, PixelPoint p) const {
    if (!CanDraw())
        return;
    target.MaskedBlt(p.x, p.y, Width(), Height(), *this, *mask, 0, 0);
}

void TransparentBitmap::MeasureSpans() {
    if (CanDraw())
        spans_.Measure(*Picture(), *mask->Picture());
    else
        spans_.Clear();
}

bool TransparentBitmap::SpansMeasured() const {
    return CanDraw() && spans_.MeasuredFrom(*Picture(), *mask->Picture());
}

void TransparentBitmap::DrawMeasured(Dc& target, PixelPoint p) const {
    // The span blit writes into the bitmap itself, so one must be selected in the target; without
    // it, or with spans out of date, DrawAt does the work.
    Bitmap* dst = target.SelectedBitmap();
    if (!dst || !SpansMeasured()) {
        DrawAt(target, p);
        return;
    }
    MaskedSpanBlt(*dst, p.x, p.y, *Picture(), *mask->Picture(), spans_);
}

void TransparentBitmap::StretchInto(MemoryBitmap& target) const {
    target.StretchBlt(0, 0, target.Width(), target.Height(), *this, 0, 0, Width(), Height());
    MemoryBitmap* targetMask = target.Mask();
    if (targetMask && mask)
        targetMask->StretchBlt(0, 0, targetMask->Width(), targetMask->Height(), *mask, 0, 0,
                               Width(), Height());
}

void TransparentBitmap::Grab(const Dc& source, const PixelRect& area) {
    MemoryBitmap::Grab(source, area);
    MakeMask();
}

void TransparentBitmap::CopyToClipboard(const PixelRect& area) const {
    // The picture alone cannot be handed out: in it a transparent pixel and an opaque black one
    // are both black.
    MemoryBitmap flat;
    FlattenInto(flat, *this);
    flat.CopyToClipboard(area);
}

bool TransparentBitmap::PasteFromClipboard() {
    // The resize on the way made a fresh mask at the new size; it only needs building.
    if (!MemoryBitmap::PasteFromClipboard())
        return false;
    MakeMask();
    return true;
}

bool TransparentBitmap::LoadFromResource(std::string_view name) {
    if (!MemoryBitmap::LoadFromResource(name))
        return false;
    ApplyKeyAndMask();
    return true;
}

bool TransparentBitmap::ReadFrom(File& file) {
    if (!MemoryBitmap::ReadFrom(file))
        return false;
    ApplyKeyAndMask();
    return true;
}

bool TransparentBitmap::WriteTo(File& file) const {
    MemoryBitmap flat;
    FlattenInto(flat, *this);
    return flat.WriteTo(file);
}

bool TransparentBitmap::SaveFile(const std::string& path) const {
    MemoryBitmap flat;
    FlattenInto(flat, *this);
    return flat.SaveFile(path);
}

void TransparentBitmap::CreateMask() {
    // The old mask goes first, so after a failed allocation there is none and CanDraw refuses to
    // draw.
    mask.reset();
    try {
        mask = std::make_unique<MemoryBitmap>();
    } catch (const std::bad_alloc&) {
        ShowWarning(kMaskAllocCaption, kMemoryProblemsText);
        return;
    }
    mask->Resize(Width(), Height());
    mask->Clear();  // white: wholly transparent until built or filled
}

void TransparentBitmap::DeleteMask() {
    mask.reset();
}

void TransparentBitmap::MakeMask() {
    SetCursorShape(CursorShape::Wait);
    if (!CanDraw())
        return;
    Bitmap& picture = *Picture();
    Bitmap& maskPicture = *mask->Picture();
    // A white key turns the row white, red, black into black, red, black with the mask white,
    // black, black. A second run would find no white left and make the first pixel opaque black,
    // so the picture must hold its key colour again before a rebuild.
    const Pixel32 key = ToPixel32(color);
    for (int y = 0; y < picture.Height(); ++y) {
        Pixel32* pixels = picture.Row32(y);
        Pixel32* masks = maskPicture.Row32(y);
        for (int x = 0; x < picture.Width(); ++x) {
            if (pixels[x] == key) {
                masks[x] = kWhitePixel32;
                pixels[x] = kBlackPixel32;
            } else {
                masks[x] = kBlackPixel32;
            }
        }
    }
}

void TransparentBitmap::ApplyKeyAndMask() {
    // Read before MakeMask blackens the corner; with cornerKey clear the present key stays in
    // force.
    if (cornerKey && Picture() && Width() > 0 && Height() > 0)
        color = GetPixel(0, 0);
    MakeMask();
}

void FlattenInto(MemoryBitmap& dst, const TransparentBitmap& src) {
    SetCursorShape(CursorShape::Wait);
    // The qualified call and the cast pick the plain copy, passing over the sprite's own CopyFrom,
    // which would build a mask before the key colour is back.
    dst.MemoryBitmap::CopyFrom(static_cast<const MemoryBitmap&>(src));
    const Bitmap* picture = src.Picture();
    const Bitmap* maskPicture = src.mask ? src.mask->Picture() : nullptr;
    Bitmap* out = dst.Picture();
    if (picture && maskPicture && out && maskPicture->Width() == picture->Width() &&
        maskPicture->Height() == picture->Height() && out->Width() == picture->Width() &&
        out->Height() == picture->Height()) {
        const Pixel32 key = ToPixel32(dst.color);
        for (int y = 0; y < out->Height(); ++y) {
            const Pixel32* pixels = picture->Row32(y);
            const Pixel32* masks = maskPicture->Row32(y);
            Pixel32* flat = out->Row32(y);
            for (int x = 0; x < out->Width(); ++x) {
                // Both tests are needed: black under a black mask is a visible black pixel and
                // stays black.
                if (pixels[x] == kBlackPixel32 && masks[x] == kWhitePixel32)
                    flat[x] = key;
            }
        }
    }
    // A sprite with cornerKey set that later loads this picture takes its key from here.
    if (src.cornerKey)
        dst.SetPixel(0, 0, dst.color);
    dst.MakeMask();
}

std::unique_ptr<MemoryBitmap> FlattenedCopy(const TransparentBitmap& src) {
    auto flat = std::make_unique<MemoryBitmap>();
    FlattenInto(*flat, src);
    return flat;
}

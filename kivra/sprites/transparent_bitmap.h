#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/memory_bitmap.h"
#include "platform/gfx/masked_spans.h"

// The box shown when a sprite's mask object cannot be had.
inline constexpr std::string_view kMaskAllocCaption = "Failure in Transparent Bitmap Allocation!";

// A sprite: a memory bitmap whose pixels of one key colour (the inherited `color`, white by
// default) are transparent when it is drawn. The inherited bitmap is the picture; beside it the
// sprite keeps a mask of the same size.
//
// Mask invariant, from MakeMask on (the state in which a sprite is drawn): at every pixel either
// the mask is white and the picture black (transparent), or the mask is black and the picture
// holds the visible colour (opaque). Drawing ANDs the mask into the target (white keeps the
// target, black clears it), then ORs the picture in (black keeps the target, the colour lands
// on the cleared pixels), both with the same rectangles, so picture and mask stay in register.
// A new sprite is an opaque black 1 x 1 (its black picture masked against the white key); a
// resized one is wholly transparent until it is filled (its new mask is white, its new picture
// black). A sprite without a usable mask draws nothing.
//
// After every successful load the key is taken from the picture's pixel (0, 0) when cornerKey
// is set, and the mask is built (the key and mask steps). A failed load leaves picture, key and
// mask as they were.
class TransparentBitmap : public MemoryBitmap {
  public:
    // A white-keyed 1 x 1 sprite, cornerKey set, mask made and built: opaque black.
    TransparentBitmap();
    ~TransparentBitmap() override;

    // The picture, then the mask at the same size.
    void Create() override;
    // The picture, then the mask.
    void Destroy() override;
    // Becomes a copy of another sprite: its key, cornerKey, size, picture and mask (not its
    // keepLoadedSize).
    virtual void CopyFrom(const TransparentBitmap& src);
    // A plain picture, then the mask built from this sprite's key.
    void CopyFrom(const MemoryBitmap& src) override;
    // Takes over the picture with a new mask at its size, white, not yet built (the loaders
    // build it). The mask is made first: when it cannot be had (after its box), false, and
    // picture, key and mask stay as they were.
    bool SetBitmap(std::unique_ptr<Bitmap> picture) override;
    // Masked, two passes.
    void DrawArea(Dc& target, const PixelRect& area) const override;
    void DrawStretched(Dc& target, const PixelRect& rect, int flags) const override;
    void DrawAt(Dc& target, PixelPoint p) const override;
    // Scales the picture onto the target's picture and the mask onto the target's mask in two
    // block operations; the target's mask is not rebuilt. A plain target gets the picture only
    // (black where the sprite is transparent).
    void StretchInto(MemoryBitmap& target) const override;
    // A plain grab, then the mask built.
    void Grab(const Dc& source, const PixelRect& area) override;
    // Through a flattened copy: the key colour where the sprite is transparent.
    void CopyToClipboard(const PixelRect& area) const override;
    // The clipboard's picture, then the mask built; nothing changes without one.
    bool PasteFromClipboard() override;
    // The loaders, then the key and mask steps when they succeeded.
    using MemoryBitmap::LoadFromResource;  // the id form, which loads through the name form
    bool LoadFromResource(std::string_view name) override;
    // LoadFile is inherited: it reads through this ReadFrom, whose key and mask steps are the
    // only ones. Running them a second time would take the corner pixel, black by then, as the
    // key and turn every opaque black pixel transparent.
    bool ReadFrom(File& file) override;
    // Through a flattened copy: the key colour where the sprite is transparent.
    bool WriteTo(File& file) const override;
    bool SaveFile(const std::string& path) const override;

    // Makes a new mask at the picture's size, white, releasing the previous one; the box
    // kMaskAllocCaption / "Memory Problems!" when the mask object cannot be had.
    virtual void CreateMask();
    // Releases the mask; none afterwards.
    virtual void DeleteMask();

    // Sets the wait cursor, then rebuilds mask and picture from the key: a pixel of exactly the
    // key colour becomes black with a white mask pixel, every other pixel keeps its colour with
    // a black mask pixel.
    void MakeMask() override;
    MemoryBitmap* Mask() override { return mask.get(); }

    // Finds, row by row, where the sprite changes what it is drawn on (masked_spans.h), for
    // DrawMeasured and for whoever mends what a drawing changed. The spans are those of the
    // pixels at the time of the call: whoever changes picture or mask afterwards measures again.
    void MeasureSpans();
    const MaskedSpans& Spans() const { return spans_; }
    // Whether the spans were measured from the present picture and mask at their present size.
    bool SpansMeasured() const;
    // DrawAt of the whole sprite through the spans: the same pixels on a display-format target,
    // the transparent ones not visited. DrawAt itself while the spans are not measured.
    void DrawMeasured(Dc& target, PixelPoint p) const;

    std::unique_ptr<MemoryBitmap> mask;  // white where transparent, black where opaque
    bool cornerKey = true;               // after every load, the key is the pixel at (0, 0)

  private:
    void ApplyKeyAndMask();
    // Mask and picture both have bitmaps of the picture's size.
    bool CanDraw() const;

    MaskedSpans spans_;
};

// The flattening copy: dst becomes src's picture with the transparent pixels painted in the key
// colour, that is, the picture as it was before MakeMask. dst takes src's size, key and
// keepLoadedSize; with src's cornerKey set, dst's pixel (0, 0) is the key colour too. A sprite
// as dst rebuilds its mask from the result (so it ends up a copy of src). Sets the wait cursor.
//
// (The design has this as a virtual CopyFrom of the plain memory bitmap and a constructor of
// it; both need the sprite type, which the bitmap's library below this one cannot see.)
void FlattenInto(MemoryBitmap& dst, const TransparentBitmap& src);
// A new plain memory bitmap holding the flattening copy of src.
std::unique_ptr<MemoryBitmap> FlattenedCopy(const TransparentBitmap& src);

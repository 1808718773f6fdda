#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/fit_size.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/sys/file.h"

class TransparentBitmap;  // kivra/sprites/transparent_bitmap.h

// The boxes a memory bitmap shows (through ShowWarning), as caption and text.
inline constexpr std::string_view kBitmapAllocCaption = "Failure in Bitmap Allocation!";
inline constexpr std::string_view kMemoryProblemsText = "Memory Problems!";
// Loading: the text is the resource name, or kBitmapLoadFileText for a BMP file that could
// not be read or converted.
inline constexpr std::string_view kBitmapLoadCaption = "Failure in Bitmap Loading!";
inline constexpr std::string_view kBitmapLoadFileText = "CFile";

// An off-screen picture: a device context with its own bitmap always selected into it, plus a
// background colour. Being a Dc, it is drawn into directly by everything that draws into a Dc
// (the background stretch, the critters' sprites, the clock).
//
// The bitmap is in the display format (32 bits a pixel) and Width() x Height() pixels. When it
// cannot be made (a size that is negative, beyond Bitmap::kMaxPixels or beyond the memory), the
// "Failure in Bitmap Allocation!" box is shown and the object holds no bitmap, its size then
// the size asked for: drawing into it or from it then does nothing, and it
// becomes usable again with the next size that can be had. A new bitmap is black (zero-filled)
// until something is drawn or Clear is called.
//
// The operations in the block below are virtual, in this order, so that a sprite
// (TransparentBitmap, kivra/sprites) can carry its mask along. Two operations of the sprite
// design meet the sprite type, which lives above this library:
// - The flattening copy of a sprite into a plain bitmap is FlattenInto (and FlattenedCopy) in
//   kivra/sprites/transparent_bitmap.h. CopyFrom(const TransparentBitmap&) is deleted here so
//   that a sprite handed to a plain bitmap is not silently copied as a plain picture.
// - StretchInto takes any memory bitmap as its target and ends with the target's MakeMask hook,
//   which does nothing here and rebuilds a sprite's mask from its new picture.
//
// Loaders and savers return whether they succeeded; a failure has been shown by then and leaves
// the picture (or the earlier file) as it was.
class MemoryBitmap : public Dc {
  public:
    // White, 1 x 1, keepLoadedSize true; not cleared.
    MemoryBitmap();
    // Colour c, keepLoadedSize false, the size of a maximised window's client area less one
    // menu bar (the screen metrics at construction); cleared to c.
    explicit MemoryBitmap(Color c);
    ~MemoryBitmap() override;
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    // Makes the bitmap at the size asked for last and selects it.
    virtual void Create();
    // Releases the bitmap; the device context starts afresh (default pen, brush, position).
    // Safe without a bitmap.
    virtual void Destroy();
    void CopyFrom(const TransparentBitmap&) = delete;  // see FlattenInto
    // Becomes a copy of src: its size, colour, keepLoadedSize and every pixel.
    virtual void CopyFrom(const MemoryBitmap& src);
    // Takes over the bitmap and its size (converted to the display format if it is in another).
    // False, changing nothing, for a null bitmap or one that cannot be taken (its display-format
    // copy cannot be had: after the allocation box).
    virtual bool SetBitmap(std::unique_ptr<Bitmap> picture);
    // Destroy, new size, Create (through the virtual slots). The content is lost, also when the
    // size stays the same.
    virtual void Resize(int w, int h);
    // Copies the area of the bitmap to the same coordinates in the target.
    virtual void DrawArea(Dc& target, const PixelRect& area) const;
    // Draws the whole bitmap scaled: onto rect exactly with FIT_STRETCH, otherwise at the
    // FitSize size with its top-left corner at rect's top-left (neither centred nor clipped).
    virtual void DrawStretched(Dc& target, const PixelRect& rect, int flags) const;
    // Scales the whole bitmap onto the target's whole picture, then lets the target rebuild its
    // mask (MakeMask).
    virtual void StretchInto(MemoryBitmap& target) const;
    // Becomes a copy of an area of a device context (this object's own included).
    virtual void Grab(const Dc& source, const PixelRect& area);
    // Draws the whole bitmap 1:1 with its top-left corner at p.
    virtual void DrawAt(Dc& target, PixelPoint p) const;
    // Puts a copy of the area on the clipboard, which owns it from then on.
    virtual void CopyToClipboard(const PixelRect& area) const;
    // Takes the clipboard's bitmap (size and pixels); false, changing nothing, without one.
    virtual bool PasteFromClipboard();
    // The bitmap resource "#<id mod 65536>".
    virtual bool LoadFromResource(unsigned id);
    // The bitmap resource of that name; when there is none, the loading box with the name.
    virtual bool LoadFromResource(std::string_view name);
    // A picture from an open file, in the format its content shows (ReadPicture: a BMP file
    // through LoadBitmapFile, with the BMP routines' boxes).
    virtual bool ReadFrom(File& file);
    // Opens the file and reads it through ReadFrom.
    virtual bool LoadFile(const std::string& path);
    // Writes the bitmap as a BMP into an open file (SaveBitmapFile: RLE at 4 and 8 bits).
    virtual bool WriteTo(File& file) const;
    // Writes the bitmap as a BMP file through WriteTo, replacing the file whole or not at all.
    virtual bool SaveFile(const std::string& path) const;

    // Sprite hooks: a plain bitmap has no mask.
    virtual void MakeMask() {}
    virtual MemoryBitmap* Mask() { return nullptr; }

    // Fills the bitmap with the colour.
    void Clear();
    // Takes effect at the next Clear.
    void SetColor(Color c) { color = c; }
    // DrawArea with the area, or with the whole bitmap when area is null.
    void Draw(Dc& target, const PixelRect* area) const;

    // The bitmap, or nullptr when it could not be made.
    const Bitmap* Picture() const { return bitmap_.get(); }
    Bitmap* Picture() { return bitmap_.get(); }
    // Lets go of the bitmap (for the clipboard); the object is then without one.
    std::unique_ptr<Bitmap> ReleaseBitmap();

    // The bitmap's size; without a bitmap, the size last asked for (which Create makes).
    int Width() const { return bitmap_ ? bitmap_->Width() : askedWidth_; }
    int Height() const { return bitmap_ ? bitmap_->Height() : askedHeight_; }

    Color color = kWhite;  // what Clear fills with; a sprite's transparent key colour
    // Loading: true, the bitmap takes the loaded picture and its size; false, the picture is
    // stretched over the current size, whatever its aspect.
    bool keepLoadedSize = true;

    // The shared tail of the loaders, given the loaded picture (not null): taken with its size,
    // or stretched over the current size, as keepLoadedSize says. False when it could not be
    // taken (SetBitmap refused it), with nothing changed. Public for pictures loaded elsewhere
    // (a PNG held in a world file).
    bool TakeLoadedPicture(std::unique_ptr<Bitmap> picture);

  protected:
    // Where DrawStretched puts the whole bitmap within rect.
    struct Box {
        int x, y, w, h;
    };
    Box StretchBox(const PixelRect& rect, int flags) const;

  private:
    std::unique_ptr<Bitmap> bitmap_;  // selected into the Dc whenever it exists
    // Read only while there is no bitmap: the size stays the bitmap's own, not a copy of it.
    int askedWidth_ = 1;
    int askedHeight_ = 1;
};

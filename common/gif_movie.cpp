#include "common/gif_movie.h"

#include <gif_lib.h>

#include <new>
#include <vector>

#include "common/gif_palette.h"
#include "common/picture_rows.h"
#include "common/write_file_replacing.h"

namespace {

// giflib takes any return other than the full count as a failed write, so a refused piece is
// reported as 0.
int OnGifWrite(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<PieceWriter*>(gif->UserData);
    return count >= 0 && out->Append(bytes, static_cast<std::size_t>(count)) ? count : 0;
}

class GifMovieEncoder final : public MovieEncoder {
  public:
    GifMovieEncoder(PieceWriter& out, int width, int height, int fps)
        : out_(out), width_(width), height_(height), fps_(fps) {}
    // Closing may still send bytes through OnGifWrite, so the PieceWriter must outlive the
    // encoder.
    ~GifMovieEncoder() override {
        // An unfinished file is thrown away by its writer; giflib's memory goes here.
        if (gif_) {
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
    }
    GifMovieEncoder(const GifMovieEncoder&) = delete;
    GifMovieEncoder& operator=(const GifMovieEncoder&) = delete;

    bool Open(std::string& reason) {
        int error = 0;
        gif_ = EGifOpen(&out_, OnGifWrite, &error);
        if (!gif_)
            return Failed(error, reason);
        EGifSetGifVersion(gif_, true);
        // No global table: each frame brings its own.
        if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_ERROR)
            return Failed(gif_->Error, reason);
        // The Netscape application block: loop count 0, for ever.
        static const GifByteType kLoop[3] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 3, kLoop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR)
            return Failed(gif_->Error, reason);
        // The row buffers are sized once here, so the row loop in AddFrame only refills them.
        try {
            indices_.resize(static_cast<std::size_t>(width_));
            row_.resize(static_cast<std::size_t>(width_));
        } catch (const std::bad_alloc&) {
            reason = kOutOfMemoryReason;
            return false;
        }
        return true;
    }

    bool AddFrame(const Bitmap& bitmap, int left, int top, std::string& reason) override {
        // The palette is built before anything of the frame is sent, so running out of memory here
        // leaves the output at a frame boundary.
        try {
            palette_.Build(bitmap, left, top, width_, height_);
        } catch (const std::bad_alloc&) {
            reason = kOutOfMemoryReason;
            return false;
        }
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        // The delay is the difference of two start times rather than a rounded 1 / fps. The delays
        // therefore add up to the start time of the next frame, and rounding errors do not pile up
        // over a long movie.
        control.DelayTime =
            static_cast<int>(FrameStart(frames_ + 1, fps_, 100) - FrameStart(frames_, fps_, 100));
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR)
            return Failed(gif_->Error, reason);

        if (!PutImageDescription(reason))
            return false;
        for (int y = 0; y < height_; ++y) {
            ReadRow32(bitmap, left, top + y, width_, row_.data());
            for (int x = 0; x < width_; ++x)
                indices_[static_cast<std::size_t>(x)] = palette_.IndexOf(row_[x]);
            if (EGifPutLine(gif_, indices_.data(), width_) == GIF_ERROR)
                return Failed(gif_->Error, reason);
        }
        // Counted only once the whole frame is out, as the next delay is computed from this
        // number.
        ++frames_;
        return true;
    }

    bool Finish(std::string& reason) override {
        int error = 0;
        // gif_ is cleared before the close so that the destructor cannot close the same handle
        // again, even when closing fails. This has to be the last call on the encoder, since
        // AddFrame needs the handle.
        GifFileType* gif = gif_;
        gif_ = nullptr;
        // Closing writes the trailer and frees giflib's memory, whatever it answers.
        if (EGifCloseFile(gif, &error) == GIF_ERROR)
            return Failed(error, reason);
        return out_.Finish();
    }

  private:
    // The frame's own table, at the power of two GIF tables come in.
    bool PutImageDescription(std::string& reason) {
        const std::vector<Pixel32>& colors = palette_.Colors();
        // Starts at 1 because the smallest GIF table has two entries. Five colours need 3 bits,
        // giving a table of 8 whose last three entries stay zero; no pixel index refers to them.
        // GifMakeMapObject refuses a count that is not a power of two.
        int bits = 1;
        while ((1u << bits) < colors.size())
            ++bits;
        GifColorType table[GifPalette::kMaxColors] = {};
        for (std::size_t i = 0; i < colors.size(); ++i) {
            table[i].Red = static_cast<GifByteType>(colors[i] >> 16);
            table[i].Green = static_cast<GifByteType>(colors[i] >> 8);
            table[i].Blue = static_cast<GifByteType>(colors[i]);
        }
        ColorMapObject* map = GifMakeMapObject(1 << bits, table);
        if (!map) {
            reason = kOutOfMemoryReason;
            return false;
        }
        // giflib takes a copy of the table.
        const int put = EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map);
        GifFreeMapObject(map);
        return put != GIF_ERROR || Failed(gif_->Error, reason);
    }

    // A failure to write is the file's to explain (the reason stays empty); giflib's own
    // failures give its text.
    bool Failed(int error, std::string& reason) {
        // Both tests are needed: the error code may name another failure although the writer has
        // already failed underneath.
        if (error != E_GIF_ERR_WRITE_FAILED && !out_.Failed()) {
            const char* text = GifErrorString(error);
            reason = std::string("GIF encoder: ") + (text ? text : "failed");
        }
        return false;
    }

    PieceWriter& out_;
    int width_;
    int height_;
    int fps_;
    GifFileType* gif_ = nullptr;
    GifPalette palette_;
    std::vector<GifPixelType> indices_;
    std::vector<Pixel32> row_;
    long long frames_ = 0;
};

}  // namespace

std::unique_ptr<MovieEncoder> CreateGifMovieEncoder(PieceWriter& out, int width, int height,
                                                    int fps, std::string& reason) {
    if (width < 1 || height < 1 || width > kMaxGifSide || height > kMaxGifSide) {
        reason = "a GIF file holds frames of at most 65535 x 65535 pixels";
        return nullptr;
    }
    // If Open fails, the encoder is destroyed on return, and its destructor releases whatever
    // giflib had set up.
    auto encoder = std::make_unique<GifMovieEncoder>(out, width, height, fps);
    if (!encoder->Open(reason))
        return nullptr;
    return encoder;
}

#include "common/webp_movie.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

#include "common/picture_rows.h"
#include "common/write_failure.h"

namespace {

std::string EncoderReason(const WebPAnimEncoder* encoder) {
    const char* text =
        encoder ? WebPAnimEncoderGetError(const_cast<WebPAnimEncoder*>(encoder)) : nullptr;
    return std::string("WebP encoder: ") + (text && *text ? text : "failed");
}

class WebPMovieEncoder final : public MovieEncoder {
  public:
    WebPMovieEncoder(PieceWriter& out, int fps) : out_(out), fps_(fps) {}
    ~WebPMovieEncoder() override {
        WebPPictureFree(&picture_);
        if (encoder_)
            WebPAnimEncoderDelete(encoder_);
    }
    WebPMovieEncoder(const WebPMovieEncoder&) = delete;
    WebPMovieEncoder& operator=(const WebPMovieEncoder&) = delete;

    bool Open(int width, int height, std::string& reason) {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_) ||
            !WebPConfigLosslessPreset(&config_, kLosslessLevel) || !WebPPictureInit(&picture_)) {
            reason = "WebP encoder: the library does not match its headers";
            return false;
        }
        options.anim_params.loop_count = 0;
        options.anim_params.bgcolor = 0xFF000000;
        // Every frame a key frame: each is then stored whole, at the canvas's size, as the
        // readers that show frames one by one expect; lossless keeps the pixels exact.
        options.kmin = 0;
        options.kmax = 1;
        options.allow_mixed = 0;
        config_.exact = 1;
        if (!WebPValidateConfig(&config_)) {
            reason = "WebP encoder: invalid settings";
            return false;
        }
        encoder_ = WebPAnimEncoderNew(width, height, &options);
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        if (!encoder_ || !WebPPictureAlloc(&picture_)) {
            reason = kOutOfMemoryReason;
            return false;
        }
        return true;
    }

    bool AddFrame(const Bitmap& bitmap, int left, int top, std::string& reason) override {
        // WebP's ARGB words are the display format itself, 0xffRRGGBB.
        for (int y = 0; y < picture_.height; ++y) {
            ReadRow32(bitmap, left, top + y, picture_.width,
                      picture_.argb + static_cast<std::size_t>(y) * picture_.argb_stride);
        }
        if (!WebPAnimEncoderAdd(encoder_, &picture_, Timestamp(frames_), &config_)) {
            reason = EncoderReason(encoder_);
            return false;
        }
        ++frames_;
        return true;
    }

    bool Finish(std::string& reason) override {
        // The closing call gives the last frame its duration.
        if (!WebPAnimEncoderAdd(encoder_, nullptr, Timestamp(frames_), nullptr)) {
            reason = EncoderReason(encoder_);
            return false;
        }
        WebPData data;
        WebPDataInit(&data);
        if (!WebPAnimEncoderAssemble(encoder_, &data)) {
            reason = EncoderReason(encoder_);
            WebPDataClear(&data);
            return false;
        }
        // The file is whole in libwebp's memory now; the encoder's frames can go before it is
        // written out.
        WebPAnimEncoderDelete(encoder_);
        encoder_ = nullptr;
        const bool written = out_.Append(data.bytes, data.size) && out_.Finish();
        WebPDataClear(&data);
        return written;
    }

  private:
    // Of libwebp's lossless presets 0 (fastest) ... 9 (smallest): a recording stays quick.
    static constexpr int kLosslessLevel = 1;

    int Timestamp(long long frame) const {
        return static_cast<int>(std::min<long long>(FrameStart(frame, fps_, 1000), 0x7FFFFFFF));
    }

    PieceWriter& out_;
    int fps_;
    WebPConfig config_{};
    WebPPicture picture_{};
    WebPAnimEncoder* encoder_ = nullptr;
    long long frames_ = 0;
};

}  // namespace

std::unique_ptr<MovieEncoder> CreateWebPMovieEncoder(PieceWriter& out, int width, int height,
                                                     int fps, std::string& reason) {
    if (width < 1 || height < 1 || width > kMaxWebPSide || height > kMaxWebPSide) {
        reason = "an animated WebP file holds frames of at most 16383 x 16383 pixels";
        return nullptr;
    }
    auto encoder = std::make_unique<WebPMovieEncoder>(out, fps);
    if (!encoder->Open(width, height, reason))
        return nullptr;
    return encoder;
}

#include "common/webp_movie.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

#include "common/picture_rows.h"
#include "common/write_failure.h"

namespace {

std::string EncodeReason(WebPEncodingError error) {
    switch (error) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
            return kOutOfMemoryReason;
        case VP8_ENC_ERROR_FILE_TOO_BIG:
            return "WebP encoder: the file would be larger than 4 GiB";
        default:
            return "WebP encoder: error " + std::to_string(static_cast<int>(error));
    }
}

std::string MuxReason(WebPMuxError error) {
    if (error == WEBP_MUX_MEMORY_ERROR)
        return kOutOfMemoryReason;
    return "WebP container: error " + std::to_string(static_cast<int>(error));
}

// Each frame is encoded whole on its own and added to the container as it comes. (libwebp's
// WebPAnimEncoder folds a frame equal to the one before into that one's duration, so a still
// stretch of a recording would give fewer frames than asked for; here every frame is one.)
class WebPMovieEncoder final : public MovieEncoder {
  public:
    WebPMovieEncoder(PieceWriter& out, int fps) : out_(out), fps_(fps) {}
    ~WebPMovieEncoder() override {
        WebPPictureFree(&picture_);
        if (mux_)
            WebPMuxDelete(mux_);
    }
    WebPMovieEncoder(const WebPMovieEncoder&) = delete;
    WebPMovieEncoder& operator=(const WebPMovieEncoder&) = delete;

    bool Open(int width, int height, std::string& reason) {
        if (!WebPConfigInit(&config_) || !WebPConfigLosslessPreset(&config_, kLosslessLevel) ||
            !WebPPictureInit(&picture_)) {
            reason = "WebP encoder: the library does not match its headers";
            return false;
        }
        config_.exact = 1;
        if (!WebPValidateConfig(&config_)) {
            reason = "WebP encoder: invalid settings";
            return false;
        }
        picture_.use_argb = 1;
        picture_.width = width;
        picture_.height = height;
        mux_ = WebPMuxNew();
        if (!mux_ || !WebPPictureAlloc(&picture_)) {
            reason = kOutOfMemoryReason;
            return false;
        }
        const WebPMuxAnimParams loop{0xFF000000, 0};  // black behind, for ever
        WebPMuxError error = WebPMuxSetCanvasSize(mux_, width, height);
        if (error == WEBP_MUX_OK)
            error = WebPMuxSetAnimationParams(mux_, &loop);
        if (error != WEBP_MUX_OK) {
            reason = MuxReason(error);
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
        WebPMemoryWriter encoded;
        WebPMemoryWriterInit(&encoded);
        picture_.writer = WebPMemoryWrite;
        picture_.custom_ptr = &encoded;
        if (!WebPEncode(&config_, &picture_)) {
            reason = EncodeReason(picture_.error_code);
            WebPMemoryWriterClear(&encoded);
            return false;
        }
        WebPMuxFrameInfo frame{};
        frame.bitstream = {encoded.mem, encoded.size};
        frame.id = WEBP_CHUNK_ANMF;
        frame.duration =
            static_cast<int>(FrameStart(frames_ + 1, fps_, 1000) - FrameStart(frames_, fps_, 1000));
        frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = WEBP_MUX_NO_BLEND;
        // The container keeps its own copy of the frame's bytes.
        const WebPMuxError error = WebPMuxPushFrame(mux_, &frame, 1);
        WebPMemoryWriterClear(&encoded);
        if (error != WEBP_MUX_OK) {
            reason = MuxReason(error);
            return false;
        }
        ++frames_;
        return true;
    }

    bool Finish(std::string& reason) override {
        WebPData data;
        WebPDataInit(&data);
        const WebPMuxError error = WebPMuxAssemble(mux_, &data);
        // The file is whole in memory now; the frames' copies can go before it is written.
        WebPMuxDelete(mux_);
        mux_ = nullptr;
        if (error != WEBP_MUX_OK) {
            reason = MuxReason(error);
            WebPDataClear(&data);
            return false;
        }
        const bool written = out_.Append(data.bytes, data.size) && out_.Finish();
        WebPDataClear(&data);
        return written;
    }

  private:
    // Of libwebp's lossless presets 0 (fastest) ... 9 (smallest): a recording stays quick.
    static constexpr int kLosslessLevel = 1;

    PieceWriter& out_;
    int fps_;
    WebPConfig config_{};
    WebPPicture picture_{};
    WebPMux* mux_ = nullptr;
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

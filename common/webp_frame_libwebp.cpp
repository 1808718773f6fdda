// Each frame of an animated WebP file through libwebp: lossless, exact.
#include <webp/encode.h>

#include <new>

#include "common/picture_rows.h"
#include "common/webp_frame.h"
#include "common/write_file_replacing.h"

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

class LibWebPFrameEncoder final : public WebPFrameEncoder {
  public:
    LibWebPFrameEncoder() = default;
    ~LibWebPFrameEncoder() override { WebPPictureFree(&picture_); }
    LibWebPFrameEncoder(const LibWebPFrameEncoder&) = delete;
    LibWebPFrameEncoder& operator=(const LibWebPFrameEncoder&) = delete;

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
        if (!WebPPictureAlloc(&picture_)) {
            reason = kOutOfMemoryReason;
            return false;
        }
        return true;
    }

    bool Encode(const Bitmap& bitmap, int left, int top, std::vector<std::uint8_t>& file,
                std::string& reason) override {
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
        try {
            file.assign(encoded.mem, encoded.mem + encoded.size);
        } catch (const std::bad_alloc&) {
            WebPMemoryWriterClear(&encoded);
            reason = kOutOfMemoryReason;
            return false;
        }
        WebPMemoryWriterClear(&encoded);
        return true;
    }

  private:
    // Of libwebp's lossless presets 0 (fastest) ... 9 (smallest): a recording stays quick.
    static constexpr int kLosslessLevel = 1;
    WebPConfig config_{};
    WebPPicture picture_{};
};

}  // namespace

std::unique_ptr<WebPFrameEncoder> CreateWebPFrameEncoder(int width, int height,
                                                         std::string& reason) {
    auto encoder = std::make_unique<LibWebPFrameEncoder>();
    if (!encoder->Open(width, height, reason))
        return nullptr;
    return encoder;
}

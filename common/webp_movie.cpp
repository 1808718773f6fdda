#include "common/webp_movie.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/webp_frame.h"
#include "common/write_file_replacing.h"

namespace {

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The container is written as the frames come: the RIFF header, VP8X (animation, canvas size)
// and ANIM (background, loop count) first, then one ANMF chunk a frame holding that frame's
// encoded image chunks, so a recording holds one encoded frame at a time, not the film. The
// RIFF size is only known at the end: it is patched into the header when the output can be
// rewound, and otherwise (a pipe, a device) the frames are kept until Finish writes them behind
// the header. The bytes are those libwebp's WebPMux would assemble from the same frames.
// (libwebp's WebPAnimEncoder folds a frame equal to the one before into that one's duration,
// so a still stretch of a recording would give fewer frames than asked for; here every frame
// is one.)
class WebPMovieEncoder final : public MovieEncoder {
  public:
    WebPMovieEncoder(PieceWriter& out, int fps, std::string xmp)
        : out_(out), fps_(fps), xmp_(std::move(xmp)) {}
    WebPMovieEncoder(const WebPMovieEncoder&) = delete;
    WebPMovieEncoder& operator=(const WebPMovieEncoder&) = delete;

    bool Open(int width, int height, std::string& reason) {
        frame_ = CreateWebPFrameEncoder(width, height, reason);
        if (!frame_)
            return false;
        width_ = width;
        height_ = height;
        seekable_ = out_.CanPatch();
        std::uint8_t header[kHeaderSize] = {
            'R', 'I',  'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0,
            0,   0x02, 0,   0,   0, 0, 0, 0, 0,   0,   0,   'A', 'N', 'I', 'M', 6,   0,  0, 0};
        PutLe(header + 24, static_cast<std::uint32_t>(width - 1), 3);
        PutLe(header + 27, static_cast<std::uint32_t>(height - 1), 3);
        if (!xmp_.empty())
            header[20] |= 0x04;              // the XMP chunk follows the frames
        PutLe(header + 38, 0xFF000000u, 4);  // black behind
        PutLe(header + 42, 0, 2);            // loop for ever
        std::copy(std::begin(header), std::end(header), header_);
        size_ = kHeaderSize;
        return !seekable_ || out_.Append(header_, kHeaderSize);
    }

    bool AddFrame(const Bitmap& bitmap, int left, int top, std::string& reason) override {
        return frame_->Encode(bitmap, left, top, encoded_, reason) &&
               AddEncodedFrame(encoded_.data(), encoded_.size(), reason);
    }

    bool Finish(std::string& reason) override {
        if (!xmp_.empty() && !AddMetadata(reason))
            return false;
        if (size_ - 8 > 0xFFFFFFFFull) {
            reason = "WebP encoder: the file would be larger than 4 GiB";
            return false;
        }
        PutLe(header_ + 4, static_cast<std::uint32_t>(size_ - 8), 4);
        if (seekable_)
            return out_.Finish() && out_.Patch(0, header_, 8);
        return out_.Append(header_, kHeaderSize) && out_.Append(kept_.data(), kept_.size()) &&
               out_.Finish();
    }

  private:
    // RIFF header (12), VP8X chunk (8 + 10), ANIM chunk (8 + 6).
    static constexpr std::size_t kHeaderSize = 44;
    static constexpr std::size_t kFrameHeaderSize = 24;  // "ANMF", size, 16 bytes of frame data

    // A single-image WebP file is a RIFF header and the image's chunks; the frame holds the
    // chunks (VP8L for a lossless image), the header goes.
    bool AddEncodedFrame(const std::uint8_t* file, std::size_t size, std::string& reason) {
        if (size < 12 + 8 || std::memcmp(file, "RIFF", 4) != 0 ||
            std::memcmp(file + 8, "WEBP", 4) != 0) {
            reason = "WebP encoder: unexpected output";
            return false;
        }
        const std::uint8_t* image = file + 12;
        const std::size_t imageSize = size - 12;
        std::uint8_t head[kFrameHeaderSize] = {'A', 'N', 'M', 'F'};
        PutLe(head + 4, static_cast<std::uint32_t>(16 + imageSize), 4);
        PutLe(head + 8, 0, 3);   // x / 2
        PutLe(head + 11, 0, 3);  // y / 2
        PutLe(head + 14, static_cast<std::uint32_t>(width_ - 1), 3);
        PutLe(head + 17, static_cast<std::uint32_t>(height_ - 1), 3);
        const long long duration =
            FrameStart(frames_ + 1, fps_, 1000) - FrameStart(frames_, fps_, 1000);
        PutLe(head + 20, static_cast<std::uint32_t>(duration), 3);
        head[23] = 0x02;  // no blending, no disposal
        ++frames_;
        return PutChunk(head, kFrameHeaderSize, image, imageSize, reason);
    }

    // The chunk of XMP metadata, after the last frame as the container orders it.
    bool AddMetadata(std::string& reason) {
        std::uint8_t head[8] = {'X', 'M', 'P', ' '};
        PutLe(head + 4, static_cast<std::uint32_t>(xmp_.size()), 4);
        return PutChunk(head, sizeof head, reinterpret_cast<const std::uint8_t*>(xmp_.data()),
                        xmp_.size(), reason);
    }

    // A chunk's header and data, padded to an even length as RIFF wants: into the file, or kept
    // for Finish where the file cannot be rewound.
    bool PutChunk(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* data,
                  std::size_t dataSize, std::string& reason) {
        const bool pad = (dataSize & 1) != 0;
        const std::uint8_t zero = 0;
        size_ += headSize + dataSize + (pad ? 1 : 0);
        if (seekable_) {
            return out_.Append(head, headSize) && out_.Append(data, dataSize) &&
                   (!pad || out_.Append(&zero, 1));
        }
        try {
            kept_.insert(kept_.end(), head, head + headSize);
            kept_.insert(kept_.end(), data, data + dataSize);
            if (pad)
                kept_.push_back(0);
        } catch (const std::bad_alloc&) {
            reason = kOutOfMemoryReason;
            return false;
        }
        return true;
    }

    PieceWriter& out_;
    int fps_;
    std::string xmp_;  // empty: no metadata
    std::unique_ptr<WebPFrameEncoder> frame_;
    std::vector<std::uint8_t> encoded_;  // the frame being added, its storage kept
    int width_ = 0;
    int height_ = 0;
    std::uint8_t header_[kHeaderSize] = {};
    bool seekable_ = false;
    std::uint64_t size_ = 0;          // bytes of the whole file so far
    std::vector<std::uint8_t> kept_;  // the frames, when the output cannot be rewound
    long long frames_ = 0;
};

// The XMP packet that holds the text: an element of its own in an RDF description, the text's
// markup characters as entities.
std::string XmpPacket(const PictureText& text) {
    std::string element;
    for (const char c : text.keyword)
        element += c == ' ' ? '-' : c;
    std::string packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:kt=\"urn:x-kt:source\">\n<kt:" +
        element + ">";
    for (const char c : text.text) {
        if (c == '<')
            packet += "&lt;";
        else if (c == '>')
            packet += "&gt;";
        else if (c == '&')
            packet += "&amp;";
        else
            packet += c;
    }
    packet += "</kt:" + element +
              ">\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>";
    return packet;
}

}  // namespace

std::unique_ptr<MovieEncoder> CreateWebPMovieEncoder(PieceWriter& out, int width, int height,
                                                     int fps, std::string& reason,
                                                     const PictureText& text) {
    if (width < 1 || height < 1 || width > kMaxWebPSide || height > kMaxWebPSide) {
        reason = "an animated WebP file holds frames of at most 16383 x 16383 pixels";
        return nullptr;
    }
    std::string xmp;
    try {
        if (!text.Empty())
            xmp = XmpPacket(text);
    } catch (const std::bad_alloc&) {
        reason = kOutOfMemoryReason;
        return nullptr;
    }
    auto encoder = std::make_unique<WebPMovieEncoder>(out, fps, std::move(xmp));
    if (!encoder->Open(width, height, reason))
        return nullptr;
    return encoder;
}

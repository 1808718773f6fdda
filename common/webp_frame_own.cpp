// Each frame of an animated WebP file in the WebAssembly build, where libwebp is not built: a
// lossless (VP8L) image of literal pixels and of runs copied from the pixel to the left or the
// one above, with no transforms and no colour cache, under one prefix code per channel made for
// the frame. Larger than libwebp's, decoded to the very same pixels.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <queue>
#include <vector>

#include "common/picture_rows.h"
#include "common/webp_frame.h"
#include "common/write_file_replacing.h"

namespace {

constexpr int kGreenAlphabet = 256 + 24;  // literals and the (unused) length prefixes
constexpr int kChannelAlphabet = 256;
constexpr int kDistanceAlphabet = 40;
constexpr int kMaxCodeLength = 15;
constexpr int kMaxLengthCodeLength = 7;
constexpr int kLengthCodes = 19;
constexpr std::array<int, kLengthCodes> kLengthCodeOrder = {17, 18, 0, 1,  2,  3,  4,  5,  16, 6,
                                                            7,  8,  9, 10, 11, 12, 13, 14, 15};

// Bits into bytes, the first bit the lowest.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t bits, int count) {
        acc_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_));
            acc_ >>= 8;
            filled_ -= 8;
        }
    }
    void Flush() {
        if (filled_ > 0)
            out_.push_back(static_cast<std::uint8_t>(acc_));
        acc_ = 0;
        filled_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int filled_ = 0;
};

// The code lengths of a Huffman code for the counts, none longer than limit (counts halved
// until it fits); 0 for a symbol never used.
void CodeLengths(std::vector<std::uint32_t> counts, int limit, std::vector<int>& lengths) {
    const int n = static_cast<int>(counts.size());
    lengths.assign(static_cast<std::size_t>(n), 0);
    for (;;) {
        struct Node {
            std::uint64_t weight;
            int left;
            int right;
        };
        std::vector<Node> nodes;
        using Entry = std::pair<std::uint64_t, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (int i = 0; i < n; ++i) {
            if (counts[static_cast<std::size_t>(i)] > 0) {
                nodes.push_back({counts[static_cast<std::size_t>(i)], -1, i});
                queue.push({nodes.back().weight, static_cast<int>(nodes.size()) - 1});
            }
        }
        if (nodes.size() < 2) {
            for (const Node& node : nodes)
                lengths[static_cast<std::size_t>(node.right)] = 1;
            return;
        }
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            nodes.push_back({a.first + b.first, a.second, b.second});
            queue.push({nodes.back().weight, static_cast<int>(nodes.size()) - 1});
        }
        // Depths from the root down; a leaf is a node whose left is -1 (right: its symbol).
        int deepest = 0;
        std::vector<std::pair<int, int>> stack = {{queue.top().second, 0}};
        while (!stack.empty()) {
            const auto [at, depth] = stack.back();
            stack.pop_back();
            const Node& node = nodes[static_cast<std::size_t>(at)];
            if (node.left < 0) {
                lengths[static_cast<std::size_t>(node.right)] = depth;
                deepest = std::max(deepest, depth);
            } else {
                stack.push_back({node.left, depth + 1});
                stack.push_back({node.right, depth + 1});
            }
        }
        if (deepest <= limit)
            return;
        for (std::uint32_t& c : counts)
            c = c ? (c + 1) / 2 : 0;
    }
}

// Canonical codes for the lengths, each bit-reversed for a writer that puts the lowest bit
// first (a reader takes a code's first bit first).
void CanonicalCodes(const std::vector<int>& lengths, std::vector<std::uint32_t>& codes) {
    std::array<int, kMaxCodeLength + 2> count{};
    for (const int l : lengths)
        ++count[static_cast<std::size_t>(l)];
    count[0] = 0;
    std::array<std::uint32_t, kMaxCodeLength + 2> next{};
    std::uint32_t code = 0;
    for (int bits = 1; bits <= kMaxCodeLength + 1; ++bits) {
        code = (code + static_cast<std::uint32_t>(count[static_cast<std::size_t>(bits - 1)])) << 1;
        next[static_cast<std::size_t>(bits)] = code;
    }
    codes.assign(lengths.size(), 0);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int l = lengths[i];
        if (l == 0)
            continue;
        const std::uint32_t c = next[static_cast<std::size_t>(l)]++;
        std::uint32_t reversed = 0;
        for (int b = 0; b < l; ++b)
            reversed |= ((c >> b) & 1u) << (l - 1 - b);
        codes[i] = reversed;
    }
}

// One channel's prefix code: written into the header, then used for its symbols. A code of one
// symbol takes no bits.
class PrefixCode {
  public:
    void Build(const std::vector<std::uint32_t>& counts, BitWriter& out) {
        std::vector<int> used;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] > 0)
                used.push_back(static_cast<int>(i));
        }
        if (used.empty())
            used.push_back(0);
        if (used.size() <= 2 && used.back() < 256) {
            WriteSimple(used, counts.size(), out);
            return;
        }
        CodeLengths(counts, kMaxCodeLength, lengths_);
        CanonicalCodes(lengths_, codes_);
        WriteLengths(out);
        single_ = used.size() == 1;  // a reader takes a code of one symbol as no bits
    }

    void Put(int symbol, BitWriter& out) const {
        const int l = lengths_[static_cast<std::size_t>(symbol)];
        if (!single_)
            out.Put(codes_[static_cast<std::size_t>(symbol)], l);
    }

  private:
    void WriteSimple(const std::vector<int>& used, std::size_t alphabet, BitWriter& out) {
        out.Put(1, 1);
        out.Put(static_cast<std::uint32_t>(used.size() - 1), 1);
        if (used[0] < 2) {
            out.Put(0, 1);
            out.Put(static_cast<std::uint32_t>(used[0]), 1);
        } else {
            out.Put(1, 1);
            out.Put(static_cast<std::uint32_t>(used[0]), 8);
        }
        if (used.size() == 2)
            out.Put(static_cast<std::uint32_t>(used[1]), 8);
        lengths_.assign(alphabet, 0);
        for (const int s : used)
            lengths_[static_cast<std::size_t>(s)] = 1;
        single_ = used.size() == 1;
        CanonicalCodes(lengths_, codes_);
    }

    // The lengths of every symbol through the code of code lengths (literal lengths only).
    void WriteLengths(BitWriter& out) {
        single_ = false;
        std::vector<std::uint32_t> lengthCounts(kLengthCodes, 0);
        for (const int l : lengths_)
            ++lengthCounts[static_cast<std::size_t>(l)];
        std::vector<int> lengthLengths;
        CodeLengths(lengthCounts, kMaxLengthCodeLength, lengthLengths);
        std::vector<std::uint32_t> lengthCodes;
        CanonicalCodes(lengthLengths, lengthCodes);
        const bool oneLength =
            std::count_if(lengthLengths.begin(), lengthLengths.end(), [](int l) { return l; }) == 1;
        int written = kLengthCodes;
        while (written > 4 && lengthLengths[static_cast<std::size_t>(
                                  kLengthCodeOrder[static_cast<std::size_t>(written - 1)])] == 0)
            --written;
        out.Put(0, 1);
        out.Put(static_cast<std::uint32_t>(written - 4), 4);
        for (int i = 0; i < written; ++i)
            out.Put(static_cast<std::uint32_t>(lengthLengths[static_cast<std::size_t>(
                        kLengthCodeOrder[static_cast<std::size_t>(i)])]),
                    3);
        out.Put(0, 1);  // every symbol's length follows
        for (const int l : lengths_) {
            if (!oneLength)
                out.Put(lengthCodes[static_cast<std::size_t>(l)],
                        lengthLengths[static_cast<std::size_t>(l)]);
        }
    }

    std::vector<int> lengths_;
    std::vector<std::uint32_t> codes_;
    bool single_ = false;
};

// A length or distance code (1 or more) as the format writes it: a prefix symbol and extra bits.
struct ValuePrefix {
    int code;
    int extraBits;
    std::uint32_t extra;
};

ValuePrefix Prefix(std::uint32_t value) {
    const std::uint32_t d = value - 1;
    if (d < 4)
        return {static_cast<int>(d), 0, 0};
    int high = 0;
    while ((d >> (high + 1)) != 0)
        ++high;
    const int second = static_cast<int>((d >> (high - 1)) & 1);
    const int extraBits = high - 1;
    return {2 * high + second, extraBits, d & ((1u << extraBits) - 1)};
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

class OwnWebPFrameEncoder final : public WebPFrameEncoder {
  public:
    OwnWebPFrameEncoder(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

    bool Encode(const Bitmap& bitmap, int left, int top, std::vector<std::uint8_t>& file,
                std::string& reason) override {
        try {
            return EncodeFrame(bitmap, left, top, file);
        } catch (const std::bad_alloc&) {
            reason = kOutOfMemoryReason;
            return false;
        }
    }

  private:
    // A run copied from the pixel to the left (distance code 2) or above (code 1), or a
    // literal pixel (length 0).
    struct Token {
        Pixel32 pixel;
        std::uint16_t length;
        std::uint8_t distanceCode;
    };
    static constexpr int kMaxRun = 4096;
    static constexpr int kMinRun = 3;

    // How many pixels from i on equal those `back` pixels before them.
    int RunFrom(std::size_t i, std::size_t back) const {
        const std::size_t n = pixels_.size();
        int run = 0;
        while (i + run < n && run < kMaxRun && pixels_[i + run] == pixels_[i + run - back])
            ++run;
        return run;
    }

    void Tokenize() {
        tokens_.clear();
        const std::size_t n = pixels_.size();
        const std::size_t w = static_cast<std::size_t>(width_);
        for (std::size_t i = 0; i < n;) {
            const int left = i >= 1 ? RunFrom(i, 1) : 0;
            const int up = i >= w ? RunFrom(i, w) : 0;
            const int run = std::max(left, up);
            if (run >= kMinRun) {
                tokens_.push_back({0, static_cast<std::uint16_t>(run),
                                   static_cast<std::uint8_t>(up >= left ? 1 : 2)});
                i += static_cast<std::size_t>(run);
            } else {
                tokens_.push_back({pixels_[i], 0, 0});
                ++i;
            }
        }
    }

    bool EncodeFrame(const Bitmap& bitmap, int left, int top, std::vector<std::uint8_t>& file) {
        std::array<std::vector<std::uint32_t>, 5> counts = {
            std::vector<std::uint32_t>(kGreenAlphabet, 0),
            std::vector<std::uint32_t>(kChannelAlphabet, 0),
            std::vector<std::uint32_t>(kChannelAlphabet, 0),
            std::vector<std::uint32_t>(kChannelAlphabet, 0),
            std::vector<std::uint32_t>(kDistanceAlphabet, 0)};
        for (int y = 0; y < height_; ++y)
            ReadRow32(bitmap, left, top + y, width_,
                      pixels_.data() + static_cast<std::size_t>(y) * width_);
        Tokenize();
        for (const Token& t : tokens_) {
            if (t.length) {
                ++counts[0][256 + Prefix(t.length).code];
                ++counts[4][Prefix(t.distanceCode).code];
            } else {
                ++counts[0][(t.pixel >> 8) & 0xff];
                ++counts[1][(t.pixel >> 16) & 0xff];
                ++counts[2][t.pixel & 0xff];
                ++counts[3][t.pixel >> 24];
            }
        }
        file.assign(12 + 8, 0);
        BitWriter out(file);
        out.Put(0x2f, 8);
        out.Put(static_cast<std::uint32_t>(width_ - 1), 14);
        out.Put(static_cast<std::uint32_t>(height_ - 1), 14);
        out.Put(0, 1);  // every pixel opaque
        out.Put(0, 3);  // version 0
        out.Put(0, 1);  // no transform
        out.Put(0, 1);  // no colour cache
        out.Put(0, 1);  // one prefix code group
        std::array<PrefixCode, 5> codes;
        for (std::size_t i = 0; i < codes.size(); ++i)
            codes[i].Build(counts[i], out);
        for (const Token& t : tokens_) {
            if (t.length) {
                const ValuePrefix length = Prefix(t.length);
                codes[0].Put(256 + length.code, out);
                out.Put(length.extra, length.extraBits);
                const ValuePrefix distance = Prefix(t.distanceCode);
                codes[4].Put(distance.code, out);
                out.Put(distance.extra, distance.extraBits);
            } else {
                const Pixel32 p = t.pixel;
                codes[0].Put(static_cast<int>((p >> 8) & 0xff), out);
                codes[1].Put(static_cast<int>((p >> 16) & 0xff), out);
                codes[2].Put(static_cast<int>(p & 0xff), out);
                codes[3].Put(static_cast<int>(p >> 24), out);
            }
        }
        out.Flush();
        const std::size_t data = file.size() - 20;
        if (data & 1)
            file.push_back(0);
        std::memcpy(file.data(), "RIFF", 4);
        PutLe32(file.data() + 4, static_cast<std::uint32_t>(file.size() - 8));
        std::memcpy(file.data() + 8, "WEBPVP8L", 8);
        PutLe32(file.data() + 16, static_cast<std::uint32_t>(data));
        return true;
    }

    int width_;
    int height_;
    std::vector<Pixel32> pixels_;
    std::vector<Token> tokens_;  // kept from frame to frame
};

}  // namespace

std::unique_ptr<WebPFrameEncoder> CreateWebPFrameEncoder(int width, int height,
                                                         std::string& reason) {
    try {
        return std::make_unique<OwnWebPFrameEncoder>(width, height);
    } catch (const std::bad_alloc&) {
        reason = kOutOfMemoryReason;
        return nullptr;
    }
}

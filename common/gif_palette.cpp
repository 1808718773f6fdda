/*
 * Builds the colour table of one GIF frame and answers which entry a pixel uses. Build first
 * collects distinct colours in a hash table; if a 257th turns up, it starts over with a median cut
 * over all the pixels. The two paths leave different lookup data behind, and exact_ tells IndexOf
 * which to use: the hash slots, or a sorted colour list with a parallel array of entries. IndexOf
 * therefore answers for the most recent Build only, and only for colours of that frame.
 */
#include "common/gif_palette.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "common/picture_rows.h"

namespace {

// Channel 0 shifts by 16, 1 by 8 and 2 by 0, so channel 1 of 0x123456 is 0x34.
int Channel(Pixel32 p, int channel) {
    return static_cast<int>((p >> (16 - 8 * channel)) & 0xFF);
}

std::uint32_t HashOf(Pixel32 color) {
    return (color & kPixel32ColorBits) * 2654435761u;
}

// A box of the median cut: the distinct colours order[begin, end).
struct Box {
    std::size_t begin;
    std::size_t end;
    int widest;  // the channel with the largest range, 0 red, 1 green, 2 blue
    int range;   // that range; 0 for a box of one colour, which cannot be split
};

}  // namespace

// Returns the slot holding the colour, or the empty slot where it belongs. The probe ends because
// CollectExact stops at 256 colours, so empty slots always remain among the 1024.
std::size_t GifPalette::SlotOf(Pixel32 color) const {
    std::size_t slot = HashOf(color) >> 22;  // 10 bits: kSlots
    while (slots_[slot].used && slots_[slot].color != color)
        slot = (slot + 1) % kSlots;
    return slot;
}

std::uint8_t GifPalette::IndexOf(Pixel32 color) const {
    if (exact_)
        return slots_[SlotOf(color)].index;
    // The search lands on the colour itself only if the frame contained it; an unseen colour would
    // get a neighbour's entry or a position past the end.
    const auto at = std::lower_bound(distinct_.begin(), distinct_.end(), color);
    return mapped_[static_cast<std::size_t>(at - distinct_.begin())];
}

void GifPalette::Build(const Bitmap& bitmap, int left, int top, int width, int height) {
    row_.resize(static_cast<std::size_t>(width));
    exact_ = CollectExact(bitmap, left, top, width, height);
    if (!exact_)
        Quantize(bitmap, left, top, width, height);
}

// The frame's colours in the order met, while there are at most kMaxColors.
bool GifPalette::CollectExact(const Bitmap& bitmap, int left, int top, int width, int height) {
    colors_.clear();
    slots_.assign(kSlots, Slot{0, 0, false});
    for (int y = top; y < top + height; ++y) {
        ReadRow32(bitmap, left, y, width, row_.data());
        // The complement differs from the first pixel, so that pixel is never skipped as a repeat.
        // The width must be at least 1.
        Pixel32 last = ~row_[0];
        for (const Pixel32 p : row_) {
            if (p == last)
                continue;
            last = p;
            const std::size_t slot = SlotOf(p);
            if (slots_[slot].used)
                continue;
            // Checked before inserting, so the largest index stored is 255 and fits the byte.
            if (colors_.size() == kMaxColors)
                return false;
            slots_[slot] = Slot{p, static_cast<std::uint8_t>(colors_.size()), true};
            colors_.push_back(p);
        }
    }
    return true;
}

void GifPalette::Quantize(const Bitmap& bitmap, int left, int top, int width, int height) {
    // Every pixel, sorted, gives the distinct colours and their counts.
    distinct_.clear();
    distinct_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = top; y < top + height; ++y) {
        ReadRow32(bitmap, left, y, width, row_.data());
        distinct_.insert(distinct_.end(), row_.begin(), row_.end());
    }
    std::sort(distinct_.begin(), distinct_.end());
    counts_.clear();
    // Compacts in place: kept never passes i, so no unread colour is overwritten. Sorted pixels 3,
    // 3, 5, 5, 5, 9 become colours 3, 5, 9 with counts 2, 3, 1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        if (kept > 0 && distinct_[kept - 1] == distinct_[i]) {
            ++counts_.back();
        } else {
            distinct_[kept++] = distinct_[i];
            counts_.push_back(1);
        }
    }
    distinct_.resize(kept);

    // The cut works on an order of the colours that each split rearranges within its box.
    std::vector<std::uint32_t> order(kept);
    std::iota(order.begin(), order.end(), 0u);
    auto measure = [&](Box& box) {
        std::array<int, 3> lo{255, 255, 255};
        std::array<int, 3> hi{0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], Channel(distinct_[order[i]], c));
                hi[c] = std::max(hi[c], Channel(distinct_[order[i]], c));
            }
        }
        // On equal ranges the earlier channel wins, red before green before blue.
        box.widest = 0;
        for (int c = 1; c < 3; ++c) {
            if (hi[c] - lo[c] > hi[box.widest] - lo[box.widest])
                box.widest = c;
        }
        box.range = hi[box.widest] - lo[box.widest];
    };
    std::vector<Box> boxes{{0, kept, 0, 0}};
    measure(boxes[0]);
    while (boxes.size() < kMaxColors) {
        // The box with the widest channel range is split next.
        const auto widest =
            std::max_element(boxes.begin(), boxes.end(),
                             [](const Box& a, const Box& b) { return a.range < b.range; });
        // If even the widest box has no range, no box can be split, and the table stays smaller
        // than 256.
        if (widest->range == 0)
            break;
        // A copy, because the box's place in the list is overwritten by its lower half. That
        // happens before push_back, which may move the list and invalidate the iterator.
        Box box = *widest;
        const int c = box.widest;
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  order.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [&](std::uint32_t a, std::uint32_t b) {
                      return Channel(distinct_[a], c) < Channel(distinct_[b], c);
                  });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += counts_[order[i]];
        // The pixel-count median, with at least one colour on either side.
        std::size_t split = box.begin + 1;
        std::uint64_t below = counts_[order[box.begin]];
        while (split < box.end - 1 && 2 * below < total)
            below += counts_[order[split++]];
        Box low{box.begin, split, 0, 0};
        Box high{split, box.end, 0, 0};
        measure(low);
        measure(high);
        *widest = low;
        boxes.push_back(high);
    }

    colors_.clear();
    for (const Box& box : boxes) {
        std::array<std::uint64_t, 3> sum{0, 0, 0};
        std::uint64_t count = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const std::uint32_t n = counts_[order[i]];
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<std::uint64_t>(Channel(distinct_[order[i]], c)) * n;
            count += n;
        }
        // Adding half the count rounds to nearest: three pixels of 10 and one of 13 give (43 + 2)
        // / 4 = 11.
        colors_.push_back(MakePixel32(static_cast<int>((sum[0] + count / 2) / count),
                                      static_cast<int>((sum[1] + count / 2) / count),
                                      static_cast<int>((sum[2] + count / 2) / count)));
    }

    // Each colour to its nearest entry, which need not be its own box's.
    mapped_.assign(kept, 0);
    for (std::size_t i = 0; i < kept; ++i) {
        int best = 0;
        // Larger than any possible distance, 3 * 255 * 255 = 195075, so the first entry is always
        // taken. Ties keep the lower index, and an exact match ends the search.
        int bestDistance = 1 << 30;
        for (std::size_t e = 0; e < colors_.size() && bestDistance > 0; ++e) {
            int distance = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = Channel(distinct_[i], c) - Channel(colors_[e], c);
                distance += d * d;
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(e);
            }
        }
        mapped_[i] = static_cast<std::uint8_t>(best);
    }
}

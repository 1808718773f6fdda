#include "platform/gfx/rect_cover.h"

#include <algorithm>
#include <cstddef>

void RectCover::Cover(std::span<const PixelRect> rects, std::vector<PixelRect>& cover) {
    cover.clear();
    edges_.clear();
    for (const PixelRect& r : rects) {
        if (r.IsEmpty())
            continue;
        edges_.push_back(r.top);
        edges_.push_back(r.bottom);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());

    // The rectangles of the band above: joined to this band's where the columns are the same.
    std::size_t above = 0;
    std::size_t aboveEnd = 0;
    for (std::size_t k = 0; k + 1 < edges_.size(); ++k) {
        const int top = edges_[k];
        const int bottom = edges_[k + 1];
        spans_.clear();
        for (const PixelRect& r : rects) {
            if (!r.IsEmpty() && r.top <= top && r.bottom >= bottom)
                spans_.emplace_back(r.left, r.right);
        }
        std::sort(spans_.begin(), spans_.end());
        // Columns that overlap or touch become one span.
        std::size_t merged = 0;
        for (const std::pair<int, int>& span : spans_) {
            if (merged > 0 && span.first <= spans_[merged - 1].second)
                spans_[merged - 1].second = std::max(spans_[merged - 1].second, span.second);
            else
                spans_[merged++] = span;
        }
        spans_.resize(merged);

        const bool joins = merged > 0 && aboveEnd - above == merged && cover[above].bottom == top &&
                           std::equal(spans_.begin(), spans_.end(),
                                      cover.begin() + static_cast<std::ptrdiff_t>(above),
                                      [](const std::pair<int, int>& span, const PixelRect& r) {
                                          return span.first == r.left && span.second == r.right;
                                      });
        if (joins) {
            for (std::size_t i = above; i < aboveEnd; ++i)
                cover[i].bottom = bottom;
            continue;
        }
        above = cover.size();
        for (const std::pair<int, int>& span : spans_)
            cover.push_back({span.first, top, span.second, bottom});
        aboveEnd = cover.size();
    }
}

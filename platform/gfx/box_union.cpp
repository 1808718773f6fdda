#include "platform/gfx/box_union.h"

#include <algorithm>

void BoxUnion::Reserve(std::size_t boxes, int height) {
    const std::size_t rows = static_cast<std::size_t>(std::max(height, 0)) + 1;
    out_.reserve(2 * boxes);
    clipped_.reserve(boxes);
    starting_.reserve(boxes);
    active_.reserve(boxes);
    spans_.reserve(boxes);
    above_.reserve(boxes);
    startsAt_.reserve(rows);
    endsAt_.reserve(rows);
}

void BoxUnion::Build(const std::vector<PixelRect>& boxes, int height) {
    out_.clear();
    area_ = 0;
    active_.clear();
    spans_.clear();
    above_.clear();
    if (height <= 0)
        return;
    const std::size_t rows = static_cast<std::size_t>(height);
    // The boxes sorted by top row (a counting sort), and the count ending at each row.
    startsAt_.assign(rows + 1, 0);
    endsAt_.assign(rows + 1, 0);
    clipped_.clear();
    for (const PixelRect& b : boxes) {
        const PixelRect c{b.left, std::max(b.top, 0), b.right, std::min(b.bottom, height)};
        if (c.IsEmpty())
            continue;
        clipped_.push_back(c);
        ++startsAt_[static_cast<std::size_t>(c.top) + 1];
        ++endsAt_[static_cast<std::size_t>(c.bottom)];
    }
    const int count = static_cast<int>(clipped_.size());
    if (count == 0)
        return;
    for (std::size_t y = 0; y < rows; ++y)
        startsAt_[y + 1] += startsAt_[y];
    starting_.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < clipped_.size(); ++i)
        starting_[static_cast<std::size_t>(
            startsAt_[static_cast<std::size_t>(clipped_[i].top)]++)] = static_cast<int>(i);
    // startsAt_[y] now is where row y + 1's boxes begin; row y's begin one entry before.
    int bandTop = -1;
    for (int y = 0; y <= height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y);
        const int first = y == 0 ? 0 : startsAt_[row - 1];
        const int last = y < height ? startsAt_[row] : first;
        if (endsAt_[row] == 0 && first == last)
            continue;  // the band goes on
        if (bandTop >= 0)
            TakeBand(bandTop, y);
        if (endsAt_[row] > 0) {
            std::erase_if(active_, [y](const PixelRect* b) { return b->bottom == y; });
        }
        for (int k = first; k < last; ++k) {
            const PixelRect* b =
                &clipped_[static_cast<std::size_t>(starting_[static_cast<std::size_t>(k)])];
            active_.insert(std::upper_bound(active_.begin(), active_.end(), b,
                                            [](const PixelRect* a, const PixelRect* c) {
                                                return a->left < c->left;
                                            }),
                           b);
        }
        bandTop = y;
    }
}

// The spans of rows top ... bottom - 1: the active boxes' spans joined where they overlap or
// meet. A span the band above had too, exactly, makes its box taller; any other starts a box.
void BoxUnion::TakeBand(int top, int bottom) {
    spans_.clear();
    for (const PixelRect* b : active_) {
        if (!spans_.empty() && b->left <= spans_.back().right)
            spans_.back().right = std::max(spans_.back().right, b->right);
        else
            spans_.push_back({b->left, b->right, -1});
    }
    const bool continues =
        !above_.empty() && out_[static_cast<std::size_t>(above_[0].box)].bottom == top;
    std::size_t a = 0;
    for (Span& s : spans_) {
        if (continues) {
            while (a < above_.size() && above_[a].right <= s.left)
                ++a;
        }
        if (continues && a < above_.size() && above_[a].left == s.left &&
            above_[a].right == s.right) {
            s.box = above_[a].box;
            out_[static_cast<std::size_t>(s.box)].bottom = bottom;
        } else {
            s.box = static_cast<int>(out_.size());
            out_.push_back({s.left, top, s.right, bottom});
        }
        area_ += static_cast<std::int64_t>(s.right - s.left) * (bottom - top);
    }
    above_.swap(spans_);
}

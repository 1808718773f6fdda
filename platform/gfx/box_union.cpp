#include "platform/gfx/box_union.h"

#include <algorithm>

void BoxUnion::Reserve(std::size_t boxes, int /*height*/) {
    out_.reserve(2 * boxes);
    clipped_.reserve(boxes);
    starting_.reserve(boxes);
    endings_.reserve(boxes);
    active_.reserve(boxes);
    spans_.reserve(boxes);
    above_.reserve(boxes);
}

// A sweep down the rows where a box begins or ends, so the cost follows the boxes, not the
// height of the picture they lie in.
void BoxUnion::Build(const std::vector<PixelRect>& boxes, int height) {
    out_.clear();
    area_ = 0;
    active_.clear();
    spans_.clear();
    above_.clear();
    clipped_.clear();
    starting_.clear();
    endings_.clear();
    if (height <= 0)
        return;
    for (const PixelRect& b : boxes) {
        const PixelRect c{b.left, std::max(b.top, 0), b.right, std::min(b.bottom, height)};
        if (c.IsEmpty())
            continue;
        starting_.push_back(static_cast<int>(clipped_.size()));
        endings_.push_back(c.bottom);
        clipped_.push_back(c);
    }
    if (clipped_.empty())
        return;
    // Boxes beginning on the same row keep their order, as they join the same way.
    std::sort(starting_.begin(), starting_.end(), [this](int a, int b) {
        const int ta = clipped_[static_cast<std::size_t>(a)].top;
        const int tb = clipped_[static_cast<std::size_t>(b)].top;
        return ta < tb || (ta == tb && a < b);
    });
    std::sort(endings_.begin(), endings_.end());
    std::size_t next = 0;   // in starting_
    std::size_t ended = 0;  // in endings_
    int bandTop = -1;
    while (next < starting_.size() || ended < endings_.size()) {
        int y = ended < endings_.size() ? endings_[ended] : height;
        if (next < starting_.size())
            y = std::min(y, clipped_[static_cast<std::size_t>(starting_[next])].top);
        if (bandTop >= 0)
            TakeBand(bandTop, y);
        if (ended < endings_.size() && endings_[ended] == y) {
            while (ended < endings_.size() && endings_[ended] == y)
                ++ended;
            std::erase_if(active_, [y](const PixelRect* b) { return b->bottom == y; });
        }
        for (; next < starting_.size() &&
               clipped_[static_cast<std::size_t>(starting_[next])].top == y;
             ++next) {
            const PixelRect* b = &clipped_[static_cast<std::size_t>(starting_[next])];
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

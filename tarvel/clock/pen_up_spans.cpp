#include "tarvel/clock/pen_up_spans.h"

bool ArePenUpSpans(std::span<const PenUpSpan> spans) {
    if (spans.size() > static_cast<std::size_t>(kMaxPenUpSpans))
        return false;
    double previousEnd = 0.0;
    for (const PenUpSpan& s : spans) {
        // Written so that a value that is not a number fails.
        if (!(s.start >= previousEnd && s.start < s.end && s.end <= kMaxPenUpTime))
            return false;
        previousEnd = s.end;
    }
    return true;
}

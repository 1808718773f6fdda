#include "tarvel/clock/figure_page.h"

#include <algorithm>
#include <cmath>

#include "common/option_values.h"

namespace {

constexpr PaperSize kPaperSizes[] = {
    {"A4", "A4", 210.0, 297.0},
    {"A3", "A3", 297.0, 420.0},
    {"letter", "Letter", 215.9, 279.4},
};

}  // namespace

std::span<const PaperSize> PaperSizes() {
    return kPaperSizes;
}

const PaperSize* FindPaperSize(std::string_view key) {
    for (const PaperSize& paper : kPaperSizes) {
        if (EqualsIgnoringCase(paper.key, key))
            return &paper;
    }
    return nullptr;
}

std::string PaperKeysText(std::string_view separator, std::string_view last) {
    std::string text;
    const std::size_t count = std::size(kPaperSizes);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text.append(i + 1 == count ? last : separator);
        text.append(kPaperSizes[i].key);
    }
    return text;
}

FigurePage PageOf(const PaperSize& paper, bool landscape, double marginMm) {
    FigurePage page{paper.widthMm, paper.heightMm, marginMm};
    if (landscape)
        std::swap(page.widthMm, page.heightMm);
    return page;
}

bool FitBoxOnPage(const WorldBox& box, const FigurePage& page, PageFit& fit) {
    const double roomX = page.widthMm - 2.0 * page.marginMm;
    const double roomY = page.heightMm - 2.0 * page.marginMm;
    const double sizeX = box.maxX - box.minX;
    const double sizeY = box.maxY - box.minY;
    if (!(roomX > 0.0 && roomY > 0.0) || !std::isfinite(sizeX) || !std::isfinite(sizeY))
        return false;
    double scale = 1.0;
    if (sizeX > 0.0 && sizeY > 0.0)
        scale = std::min(roomX / sizeX, roomY / sizeY);
    else if (sizeX > 0.0)
        scale = roomX / sizeX;
    else if (sizeY > 0.0)
        scale = roomY / sizeY;
    if (!(std::isfinite(scale) && scale > 0.0))
        return false;
    fit.scale = scale;
    fit.offsetX = page.widthMm / 2.0 - (box.minX + box.maxX) / 2.0 * scale;
    fit.offsetY = page.heightMm / 2.0 - (box.minY + box.maxY) / 2.0 * scale;
    return std::isfinite(fit.offsetX) && std::isfinite(fit.offsetY);
}

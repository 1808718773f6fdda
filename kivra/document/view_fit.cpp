#include "kivra/document/view_fit.h"

#include <iterator>
#include <string>

#include "common/fit_size.h"
#include "kivra/document/kivra_doc.h"

namespace {

constexpr FitModeEntry kFitModes[] = {
    {FIT_VARY_BACKGROUND, "vary", "&Vary Background Size To Fit Window",
     "Vary Background Size To Fit Window", FitWorld::kClient, 0},
    {FIT_CLIP, "clip", "Fixed Background Size, &Clip To Window", "Clip", FitWorld::kCanvas, 0},
    {FIT_SQUEEZE, "squeeze", "Fixed Background Size, &Squeeze Image Into Window", "Squeeze",
     FitWorld::kCanvas, FIT_INSIDE},
};

}  // namespace

std::span<const FitModeEntry> FitModes() {
    return kFitModes;
}

const FitModeEntry* FindFitMode(int id) {
    for (const FitModeEntry& mode : kFitModes) {
        if (mode.id == id)
            return &mode;
    }
    return nullptr;
}

std::string FitModeIdsText() {
    std::string text;
    const std::size_t count = std::size(kFitModes);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += i + 1 == count ? " or " : ", ";
        text += std::to_string(kFitModes[i].id);
    }
    return text;
}

bool FitFollowsClient(int mode) {
    const FitModeEntry* entry = FindFitMode(mode);
    return entry && entry->world == FitWorld::kClient;
}

bool FitStretches(int mode) {
    const FitModeEntry* entry = FindFitMode(mode);
    return entry && entry->stretchFlags != 0;
}

int NextFitMode(int mode) {
    const FitModeEntry* entry = FindFitMode(mode);
    if (!entry || entry + 1 == std::end(kFitModes))
        return kFitModes[0].id;
    return entry[1].id;
}

std::optional<ImageArea> ApplyFitResize(CKivraDoc& doc, int mode, int cx, int cy) {
    doc.m_world.RestartTiming();
    const FitModeEntry* entry = FindFitMode(mode);
    if (!entry)
        return std::nullopt;
    const int canvasWidth = doc.m_pCanvas->Width();
    const int canvasHeight = doc.m_pCanvas->Height();
    if (entry->world == FitWorld::kClient) {
        doc.m_window.SetPixelSize(cx, cy);
        if (canvasWidth != 0 && canvasHeight != 0)
            doc.m_pCritters->RescaleSprites(static_cast<double>(cx) / canvasWidth,
                                            static_cast<double>(cy) / canvasHeight);
    }
    ImageArea area{cx, cy};
    if (entry->stretchFlags != 0)
        FitSize(canvasWidth, canvasHeight, cx, cy, area.width, area.height, entry->stretchFlags);
    return area;
}

bool ApplyFitCommand(CKivraDoc& doc, int mode, int cx, int cy) {
    const FitModeEntry* entry = FindFitMode(mode);
    if (!entry)
        return false;
    if (entry->world == FitWorld::kClient)
        doc.m_window.SetPixelSize(cx, cy);
    else
        doc.m_window.SetPixelSize(doc.m_pCanvas->Width(), doc.m_pCanvas->Height());
    return entry->stretchFlags != 0;
}

PixelPoint ClientToCanvasPixel(int mode, ImageArea area, const CKivraDoc& doc, PixelPoint client) {
    if (!FitStretches(mode) || area.width == 0 || area.height == 0)
        return client;
    const double sx = static_cast<double>(doc.m_pCanvas->Width()) / area.width;
    const double sy = static_cast<double>(doc.m_pCanvas->Height()) / area.height;
    return {static_cast<int>(sx * client.x), static_cast<int>(sy * client.y)};
}

PixelPoint CanvasToClientPixel(int mode, ImageArea area, const CKivraDoc& doc, PixelPoint canvas) {
    const int w = doc.m_pCanvas->Width();
    const int h = doc.m_pCanvas->Height();
    if (!FitStretches(mode) || w == 0 || h == 0)
        return canvas;
    return {static_cast<int>(static_cast<double>(canvas.x) * area.width / w),
            static_cast<int>(static_cast<double>(canvas.y) * area.height / h)};
}

/*
 * Fits the world mapping and the sprite scales to a new view size, leaving the canvas size alone.
 */
#include "kivra/document/vary_fit_resize.h"

#include "kivra/document/kivra_doc.h"

void ApplyVaryFitResize(CKivraDoc& doc, int cx, int cy) {
    doc.m_world.RestartTiming();
    doc.m_window.SetPixelSize(cx, cy);
    const int canvasWidth = doc.m_pCanvas->Width();
    const int canvasHeight = doc.m_pCanvas->Height();
    // A 300-pixel width on a 600-pixel canvas at pixel ratio 2 gives 0.5 * 2 = 1.0; the casts
    // prevent integer division.
    if (canvasWidth != 0 && canvasHeight != 0)
        doc.m_pCritters->RescaleSprites(static_cast<double>(cx) / canvasWidth * doc.PixelRatio(),
                                        static_cast<double>(cy) / canvasHeight * doc.PixelRatio());
}

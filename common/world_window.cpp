#include "common/world_window.h"

WorldWindow::WorldWindow(double halfWidth_, double halfHeight_, int pixelWidth_, int pixelHeight_)
    : halfWidth(halfWidth_), halfHeight(halfHeight_) {
    SetPixelSize(pixelWidth_, pixelHeight_);
}

void WorldWindow::SetPixelSize(int w, int h) {
    pixelWidth = w;
    pixelHeight = h;
    pixelCenterX = w / 2;
    pixelCenterY = h / 2;
    RecomputeScales();
}

void WorldWindow::SetWorldRect(double x0, double y0, double x1, double y1) {
    center = Vector2((x0 + x1) * 0.5, (y0 + y1) * 0.5);
    halfWidth = x1 - center.x;
    halfHeight = y1 - center.y;
    RecomputeScales();
}

void WorldWindow::SetKeepAspect(int flag) {
    keepAspect = flag;
    RecomputeScales();
}

void WorldWindow::Zoom(double x, double y, double factor) {
    center = Vector2(x, y);
    halfWidth *= factor;
    halfHeight *= factor;
    RecomputeScales();
}

void WorldWindow::ZoomAtPixel(int px, int py, double factor) {
    double x = 0.0;
    double y = 0.0;
    // The pixel is converted before Zoom replaces the scales and centre it depends on.
    PixelToWorld(px, py, x, y);
    Zoom(x, y, factor);
}

void WorldWindow::RecomputeScales() {
    // Half sizes of 10 on 600 x 480 pixels give scales 30 and 24; keepAspect makes both 24. The
    // half sizes are divisors here and must not be zero.
    scaleX = pixelCenterX / halfWidth;
    scaleY = pixelCenterY / halfHeight;
    if (keepAspect) {
        double smaller = scaleX < scaleY ? scaleX : scaleY;
        scaleX = smaller;
        scaleY = smaller;
    }
    // With centre x 5 and scale 30, the offset is 300 - 150 = 150, so world x 5 lands on pixel
    // 300. The y signs are reversed because pixel rows grow downward.
    offsetX = pixelCenterX - center.x * scaleX;
    offsetY = center.y * scaleY + pixelCenterY;
}

void WorldWindow::PixelToWorld(int px, int py, double& x, double& y) const {
    // In double: any int pixel, however far off the canvas, is then exact and cannot overflow.
    x = (static_cast<double>(px) - pixelCenterX) / scaleX + center.x;
    y = (static_cast<double>(pixelCenterY) - py) / scaleY + center.y;
}

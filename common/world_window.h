#pragma once

#include "common/vector2.h"

// Maps world coordinates (y up) to integer pixels of a drawing area (y down) and back.
// The scales are pixels per world unit and are kept independent on each axis unless
// keepAspect is set, in which case both take the smaller one so world circles stay circles.
// Every change of size, rectangle, keepAspect or zoom recomputes scales and offsets.
class WorldWindow {
  public:
    WorldWindow(double halfWidth, double halfHeight, int pixelWidth = 600, int pixelHeight = 480);

    void SetPixelSize(int w, int h);
    void SetWorldRect(double x0, double y0, double x1, double y1);
    void SetKeepAspect(int flag);
    // Centres on (x, y) and multiplies both half sizes by factor.
    void Zoom(double x, double y, double factor);
    void ZoomAtPixel(int px, int py, double factor);

    // False, leaving px and py untouched, when the point maps beyond +-32000 pixels;
    // otherwise the pixel is truncated toward zero. Inline: the clock converts every hand's
    // points with it each frame.
    bool WorldToPixel(double x, double y, int& px, int& py) const {
        const double fx = x * scaleX + offsetX;
        const double fy = offsetY - y * scaleY;
        // Written so that NaN also fails: only values within the range pass.
        if (!(fx <= 32000.0 && fy <= 32000.0 && fx >= -32000.0 && fy >= -32000.0))
            return false;
        px = static_cast<int>(fx);
        py = static_cast<int>(fy);
        return true;
    }
    bool WorldToPixel(const Vector2& p, int& px, int& py) const {
        return WorldToPixel(p.x, p.y, px, py);
    }
    void PixelToWorld(int px, int py, double& x, double& y) const;
    Vector2 PixelToWorld(int px, int py) const {
        Vector2 v;
        PixelToWorld(px, py, v.x, v.y);
        return v;
    }

    int pixelWidth = 0;
    int pixelHeight = 0;
    int pixelCenterX = 0;  // pixelWidth / 2, truncated
    int pixelCenterY = 0;  // pixelHeight / 2, truncated
    Vector2 center;        // world point shown at the pixel centre
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double scaleX = 0.0;  // pixels per world unit
    double scaleY = 0.0;
    double offsetX = 0.0;  // pixel position of the world origin
    double offsetY = 0.0;
    int keepAspect = 0;

  private:
    void RecomputeScales();
};

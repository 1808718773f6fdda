#pragma once

#include <cmath>

// A 2-D vector in world units, y pointing up. Plain value type: every operation is a few
// double operations and allocates nothing.
struct Vector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vector2() = default;
    constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

    bool operator==(const Vector2&) const = default;

    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }

    // Divisors closer to zero than 0.00001 are replaced by +-0.00001 (zero counts as positive),
    // so a division never produces an infinity.
    Vector2& operator/=(double d) {
        if (std::fabs(d) < 0.00001)
            d = d >= 0.0 ? 0.00001 : -0.00001;
        x /= d;
        y /= d;
        return *this;
    }

    double Length() const { return std::sqrt(x * x + y * y); }

    // Makes this a unit vector and returns the length it had. Below 0.00001 the vector becomes
    // (1, 0) and the small length is still returned: callers use it as a distance.
    double Normalize() {
        double length = Length();
        if (length < 0.00001) {
            x = 1.0;
            y = 0.0;
        } else {
            x /= length;
            y /= length;
        }
        return length;
    }

    // Rotates counter-clockwise by angle radians and returns the new value.
    Vector2 Rotate(double angle) {
        double c = std::cos(angle);
        double s = std::sin(angle);
        double nx = c * x - s * y;
        double ny = c * y + s * x;
        x = nx;
        y = ny;
        return *this;
    }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
inline Vector2 operator*(const Vector2& v, double k) {
    return {k * v.x, k * v.y};
}
inline Vector2 operator*(double k, const Vector2& v) {
    return {k * v.x, k * v.y};
}

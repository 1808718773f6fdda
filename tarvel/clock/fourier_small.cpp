#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "tarvel/clock/fourier_transform.h"

namespace {

using Complex = std::complex<double>;

bool IsPowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// In place, n a power of two; inverse turns the other way (unscaled). Each twiddle is computed
// from its own angle, not by repeated multiplication, so the rounding stays that of one sine.
void Radix2(std::vector<Complex>& a, bool inverse) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    std::vector<Complex> twiddle(n / 2);
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle =
            sign * 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        twiddle[k] = {std::cos(angle), std::sin(angle)};
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::size_t half = length / 2;
        const std::size_t stride = n / length;
        for (std::size_t start = 0; start < n; start += length) {
            for (std::size_t k = 0; k < half; ++k) {
                const Complex t = a[start + k + half] * twiddle[k * stride];
                a[start + k + half] = a[start + k] - t;
                a[start + k] += t;
            }
        }
    }
}

std::vector<Complex> Transform(std::span<const Complex> z, bool inverse) {
    const std::size_t m = z.size();
    if (m < 1)
        return {};
    if (IsPowerOfTwo(m)) {
        std::vector<Complex> a(z.begin(), z.end());
        Radix2(a, inverse);
        return a;
    }
    // Bluestein: jn = (j^2 + n^2 - (j - n)^2) / 2 makes the transform a convolution with the
    // chirp e^(i pi n^2 / M), done with power-of-two transforms. n^2 is taken modulo 2M in
    // integers, so the chirp's angles stay exact for any M.
    std::size_t size = 1;
    while (size < 2 * m - 1)
        size <<= 1;
    std::vector<Complex> chirp(m);
    const std::uint64_t period = 2 * static_cast<std::uint64_t>(m);
    for (std::size_t n = 0; n < m; ++n) {
        const std::uint64_t square = static_cast<std::uint64_t>(n) * n % period;
        const double angle =
            std::numbers::pi * static_cast<double>(square) / static_cast<double>(m);
        chirp[n] = {std::cos(angle), std::sin(angle)};
    }
    std::vector<Complex> a(size);
    std::vector<Complex> b(size);
    // The backward transform is the forward one of the conjugates, conjugated.
    for (std::size_t n = 0; n < m; ++n) {
        a[n] = (inverse ? std::conj(z[n]) : z[n]) * std::conj(chirp[n]);
        b[n] = chirp[n];
        if (n != 0)
            b[size - n] = chirp[n];
    }
    Radix2(a, false);
    Radix2(b, false);
    for (std::size_t i = 0; i < size; ++i)
        a[i] *= b[i];
    Radix2(a, true);
    std::vector<Complex> out(m);
    const double scale = 1.0 / static_cast<double>(size);
    for (std::size_t j = 0; j < m; ++j) {
        out[j] = a[j] * std::conj(chirp[j]) * scale;
        if (inverse)
            out[j] = std::conj(out[j]);
    }
    return out;
}

}  // namespace

std::vector<std::complex<double>> ForwardTransform(std::span<const std::complex<double>> z) {
    return Transform(z, false);
}

std::vector<std::complex<double>> BackwardTransform(std::span<const std::complex<double>> x) {
    return Transform(x, true);
}

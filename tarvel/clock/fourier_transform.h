#pragma once

#include <complex>
#include <span>
#include <vector>

// The forward discrete Fourier transform X_j = sum_n z_n e^(-2 pi i j n / M), any M >= 1; empty
// when it cannot be computed. The desktop and batch programs compute it through FFTW; the
// browser build, where FFTW is not built, through a small transform of its own that agrees with
// it to rounding (radix 2 for a power of two, Bluestein's chirp otherwise).
std::vector<std::complex<double>> ForwardTransform(std::span<const std::complex<double>> z);
// The backward one, x_n = sum_j X_j e^(2 pi i j n / M), unscaled.
std::vector<std::complex<double>> BackwardTransform(std::span<const std::complex<double>> x);

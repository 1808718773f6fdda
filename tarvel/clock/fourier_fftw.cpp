#include <fftw3.h>

#include "tarvel/clock/fourier_transform.h"

namespace {

std::vector<std::complex<double>> Transform(std::span<const std::complex<double>> z, int sign) {
    const int m = static_cast<int>(z.size());
    if (m < 1)
        return {};
    std::vector<std::complex<double>> in(z.begin(), z.end());
    std::vector<std::complex<double>> out(z.size());
    // std::complex<double> is laid out as FFTW's fftw_complex; vectors need not be aligned as
    // FFTW's own storage is, hence FFTW_UNALIGNED. FFTW_ESTIMATE plans without timing runs, so
    // the same input always gives the same plan and result.
    auto* inData = reinterpret_cast<fftw_complex*>(in.data());
    auto* outData = reinterpret_cast<fftw_complex*>(out.data());
    const fftw_plan plan =
        fftw_plan_dft_1d(m, inData, outData, sign, FFTW_ESTIMATE | FFTW_UNALIGNED);
    if (!plan)
        return {};
    // Planning with FFTW_ESTIMATE leaves the input as it was.
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

}  // namespace

std::vector<std::complex<double>> ForwardTransform(std::span<const std::complex<double>> z) {
    return Transform(z, FFTW_FORWARD);
}

std::vector<std::complex<double>> BackwardTransform(std::span<const std::complex<double>> x) {
    return Transform(x, FFTW_BACKWARD);
}

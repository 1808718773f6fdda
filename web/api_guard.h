#pragma once

// The boundary between a page and its module. An exception that left a function the page calls
// would end the module for good (its stack and heap half unwound under the page's feet), so each
// one is a function-try-block whose handler turns what was thrown into a warning box and a
// failed result:
//
//     EMSCRIPTEN_KEEPALIVE int kv_start(int w, int h) try {
//         ...
//     } catch (...) {
//         return ApiFailed(0);
//     }
//
// The page shows the warning as it shows every other one and goes on with the state as the
// failed call left it; an allocation that cannot be had is a refusal, not the page's end.

// Only inside a handler: shows the caught exception as a warning.
void ReportApiFailure() noexcept;

// Only inside a handler: the warning, and the value the page takes as failure.
template <class T>
T ApiFailed(T failure) noexcept {
    ReportApiFailure();
    return failure;
}

inline void ApiFailed() noexcept {
    ReportApiFailure();
}

// The caption of the module's warnings that no other caption fits (the program's name).
void SetApiFailureCaption(const char* caption) noexcept;

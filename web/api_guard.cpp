#include "web/api_guard.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "common/memory_bitmap.h"
#include "platform/sys/warning.h"

namespace {

const char* caption = "";

}  // namespace

void SetApiFailureCaption(const char* text) noexcept {
    caption = text;
}

void ReportApiFailure() noexcept {
    // A warning's own text may not be had either when memory is short: the sink then keeps
    // what it can, and the failed result still reaches the page.
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            ShowWarning(caption, kMemoryProblemsText);
        } catch (const std::length_error&) {
            ShowWarning(caption, kMemoryProblemsText);
        } catch (const std::exception& e) {
            ShowWarning(caption, std::string("This command failed: ") + e.what());
        } catch (...) {
            ShowWarning(caption, "This command failed.");
        }
    } catch (...) {
    }
}

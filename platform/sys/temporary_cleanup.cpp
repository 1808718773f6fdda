#include "platform/sys/temporary_cleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <initializer_list>

namespace {

// A fixed table, so that the signal handler reads it without locks or allocation. A program
// writes a few files at once at most.
constexpr int kSlots = 64;
std::atomic<const char*> g_temporaries[kSlots];

void RemoveAndEnd(int signal) {
    RemoveRegisteredTemporaries();
    // The default action must be back before raise, or the signal would only run this handler
    // again. The signal is blocked while its handler runs, so the raised one takes effect on
    // return.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

}  // namespace

int RegisterTemporary(const char* path) {
    for (int slot = 0; slot < kSlots; ++slot) {
        const char* expected = nullptr;
        // Claims the slot only if it is still null, so two threads cannot get the same one.
        if (g_temporaries[slot].compare_exchange_strong(expected, path))
            return slot;
    }
    return -1;
}

void UnregisterTemporary(int slot) {
    if (slot >= 0 && slot < kSlots)
        g_temporaries[slot].store(nullptr);
}

void RemoveRegisteredTemporaries() {
    for (std::atomic<const char*>& slot : g_temporaries) {
        if (const char* path = slot.load())
            unlink(path);
    }
}

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveTemporariesOnTerminationSignals() {
    for (const int signal : kTerminationSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

TerminationSignalsHeld::TerminationSignalsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof previous_);
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kTerminationSignals)
        sigaddset(&held, signal);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    std::memcpy(previous_, &previous, sizeof previous);
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    sigset_t previous;
    std::memcpy(&previous, previous_, sizeof previous);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

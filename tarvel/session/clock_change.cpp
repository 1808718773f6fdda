#include "tarvel/session/clock_change.h"

#include <new>
#include <utility>

#include "platform/sys/warning.h"
#include "tarvel/session/tarvel_session.h"

ClockChange::ClockChange(TarvelSession& session, std::string name)
    : session_(session), name_(std::move(name)) {
    try {
        before_.emplace(CaptureState(session.clock, session.view));
    } catch (const std::bad_alloc&) {
        ShowFatal("Out of Memory!", "ClockChange::ClockChange");
    }
}

ClockChange::~ClockChange() {
    if (!before_)
        return;
    try {
        if (before_->SameSettings(session_.clock, session_.view))
            return;
        session_.history.Record(std::move(*before_), std::move(name_));
    } catch (const std::bad_alloc&) {
        ShowFatal("Out of Memory!", "ClockHistory::Record");
        return;
    }
    session_.NoteChange();
}

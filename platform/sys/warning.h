#pragma once

#include <string>
#include <string_view>

// The warning box. Every failure the programs report to the user goes through here, with the
// caption and text the programs define. The desktop programs install a sink that shows a
// message box owned by their main window; without one, the headless sink writes
// "caption: text" to standard error.

class WarningSink {
  public:
    virtual ~WarningSink() = default;
    // Shows the box and returns when the user has closed it; the caller goes on.
    virtual void Warning(std::string_view caption, std::string_view text) = 0;
    // Shows the box, then asks the program to end (the clock's storage failures). It returns:
    // the failed operation goes no further, and the program ends once control is back in its
    // main loop.
    virtual void Fatal(std::string_view caption, std::string_view text) = 0;
};

// Installs a sink; nullptr restores the headless default. Returns the previous sink.
WarningSink* SetWarningSink(WarningSink* sink);

void ShowWarning(std::string_view caption, std::string_view text);
void ShowFatal(std::string_view caption, std::string_view text);

// True once ShowFatal has been called in this process; the batch programs stop on it.
bool FatalRequested();
void ClearFatalRequest();

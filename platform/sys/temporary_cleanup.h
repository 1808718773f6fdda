#pragma once

// Temporaries that the file writers are filling, so that a program stopped part way leaves none
// behind. A writer registers its temporary while it exists; a signal handler, or a program on
// its way out, removes whatever is still registered. A process killed outright cannot clean up;
// its temporaries are recognised by their names and removed by the next save to the same file
// (see ReplacingFileWriter).

// Registers the temporary at path, a string that must stay unchanged until unregistered. The
// slot to unregister with; -1 when every slot is taken (the temporary is then only removed by
// its writer).
int RegisterTemporary(const char* path);
void UnregisterTemporary(int slot);

// Removes every registered temporary. Safe in a signal handler.
void RemoveRegisteredTemporaries();

// On SIGINT, SIGTERM, SIGHUP and SIGQUIT: removes the registered temporaries, then ends the process
// by the same signal, as it would have ended without the handler. A signal that is ignored (as
// SIGHUP under nohup) stays ignored.
void RemoveTemporariesOnTerminationSignals();

// While one lives, this thread holds back the termination signals above (they wait, and come
// when it goes): so that a temporary is never made and then left unregistered by a signal that
// comes in between. Only for the few steps from making a temporary to registering it; never
// around anything that can wait (opening a FIFO), which the user could then not interrupt.
class TerminationSignalsHeld {
  public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

  private:
    unsigned char previous_[128];  // the thread's earlier signal mask (a sigset_t)
};

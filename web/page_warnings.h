#pragma once

// The warning boxes of a page: the last warning is kept until the page takes it (it shows the
// box itself), since a module cannot wait for the user to close one.
void InstallPageWarnings();

extern "C" {
// "caption\ntext" of the warning shown since the last call, or "" when there was none.
const char* kt_take_warning();
}

#pragma once

#include <string>

class TarvelSession;

// The tarvel module's one session, nullptr before a start; what the page's functions of every
// file act on.
TarvelSession* PageSession();

// The text kept until the next one is handed to the page, which reads it.
const char* KeepPageText(std::string text);

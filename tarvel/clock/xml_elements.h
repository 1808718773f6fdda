#pragma once

#include <string>
#include <string_view>

// The elements of an XML text as a stream of starts and ends, in document order. The desktop
// and batch programs read it through expat; the browser build, where expat is not built,
// through a small reader of its own that takes the same documents (the predefined entities and
// character references; a document type's internal entities are refused there as undefined).
class XmlElementHandler {
  public:
    virtual ~XmlElementHandler() = default;
    // attributes: name, value, name, value, ..., nullptr, the values with their references
    // replaced. False stops the reading.
    virtual bool Start(const char* name, const char** attributes) = 0;
    virtual bool End() = 0;
};

enum class XmlReadOutcome {
    kRead,       // the whole document
    kStopped,    // a handler stopped it
    kMalformed,  // not well formed: line and reason say where and why
    kAmplified,  // its entities expand it beyond ten times its size (past a megabyte)
};

// Throws std::bad_alloc when the reader runs out of memory.
XmlReadOutcome ReadXmlElements(std::string_view text, XmlElementHandler& handler, long& line,
                               std::string& reason);

// Debian's expat is built with DTD support; its header shows the calls for it only when told.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <memory>
#include <new>

#include "tarvel/clock/xml_elements.h"

namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

struct Reading {
    XML_Parser parser;
    XmlElementHandler& handler;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* reading = static_cast<Reading*>(data);
    if (!reading->handler.Start(name, attributes))
        XML_StopParser(reading->parser, XML_FALSE);
}

void OnEnd(void* data, const XML_Char*) {
    auto* reading = static_cast<Reading*>(data);
    if (!reading->handler.End())
        XML_StopParser(reading->parser, XML_FALSE);
}

}  // namespace

XmlReadOutcome ReadXmlElements(std::string_view text, XmlElementHandler& handler, long& line,
                               std::string& reason) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throw std::bad_alloc();
    Reading reading{parser.get(), handler};
    XML_SetUserData(reading.parser, &reading);
    XML_SetElementHandler(reading.parser, OnStart, OnEnd);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
    // Entities may expand a file at most tenfold once they pass a megabyte.
    XML_SetBillionLaughsAttackProtectionActivationThreshold(reading.parser, 1 << 20);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(reading.parser, 10.0f);
#endif
    // The text is read in slices so a handler's stop takes effect soon, whatever the size.
    constexpr std::size_t kSlice = 1 << 20;
    std::size_t done = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t length = std::min(kSlice, text.size() - done);
        const bool last = done + length == text.size();
        status = XML_Parse(reading.parser, text.data() + done, static_cast<int>(length), last);
        done += length;
    } while (status == XML_STATUS_OK && done < text.size());
    if (status == XML_STATUS_OK)
        return XmlReadOutcome::kRead;
    const XML_Error code = XML_GetErrorCode(reading.parser);
    if (code == XML_ERROR_ABORTED)
        return XmlReadOutcome::kStopped;
    line = static_cast<long>(XML_GetCurrentLineNumber(reading.parser));
    if (code == XML_ERROR_NO_MEMORY)
        throw std::bad_alloc();
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
    if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
        return XmlReadOutcome::kAmplified;
#endif
    reason = XML_ErrorString(code);
    return XmlReadOutcome::kMalformed;
}

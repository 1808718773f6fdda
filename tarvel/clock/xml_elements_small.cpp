#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "tarvel/clock/xml_elements.h"

namespace {

// Why a text is not well formed, in the words expat uses for the same faults.
constexpr const char* kInvalidToken = "not well-formed (invalid token)";
constexpr const char* kUnclosedToken = "unclosed token";
constexpr const char* kNoElements = "no element found";
constexpr const char* kMismatchedTag = "mismatched tag";
constexpr const char* kDuplicateAttribute = "duplicate attribute";
constexpr const char* kJunkAfterRoot = "junk after document element";
constexpr const char* kUndefinedEntity = "undefined entity";
constexpr const char* kBadCharacter = "reference to invalid character number";
constexpr const char* kUnclosedCdata = "unclosed CDATA section";
constexpr const char* kSyntax = "syntax error";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character XML allows: not a control character other than tab and the line ends, not a
// surrogate, not beyond Unicode.
bool IsXmlCharacter(std::uint32_t code) {
    if (code < 0x20)
        return code == 0x9 || code == 0xA || code == 0xD;
    return (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

class Reader {
  public:
    Reader(std::string_view text, XmlElementHandler& handler) : text_(text), handler_(handler) {}

    XmlReadOutcome Read(long& line, std::string& reason);

  private:
    struct Fault {
        const char* reason;
    };
    struct Stop {};

    bool AtEnd() const { return pos_ >= text_.size(); }
    bool Next(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
    [[noreturn]] void Fail(const char* reason) { throw Fault{reason}; }
    void SkipSpaces() {
        while (!AtEnd() && IsSpace(text_[pos_]))
            ++pos_;
    }
    // Up to and past `end`; the fault when it never comes.
    void SkipPast(std::string_view end, const char* fault) {
        const std::size_t at = text_.find(end, pos_);
        if (at == std::string_view::npos) {
            pos_ = text_.size();
            Fail(fault);
        }
        pos_ = at + end.size();
    }
    std::string_view Name();
    void Reference(std::string& out);
    void Misc();
    void Doctype();
    void Element();
    void Content();

    std::string_view text_;
    XmlElementHandler& handler_;
    std::size_t pos_ = 0;
    // One list each for the element being read, kept so a file's many elements reuse them.
    std::vector<std::string> values_;
    std::vector<std::string_view> names_;
    std::vector<std::string> nameCopies_;
    std::vector<const char*> attributes_;
    std::vector<std::string_view> open_;  // the names of the elements open now
};

std::string_view Reader::Name() {
    const std::size_t start = pos_;
    if (AtEnd())
        Fail(kUnclosedToken);
    if (!IsNameStart(text_[pos_]))
        Fail(kInvalidToken);
    while (!AtEnd() && IsNameChar(text_[pos_]))
        ++pos_;
    return text_.substr(start, pos_ - start);
}

// At '&': the character it stands for appended.
void Reader::Reference(std::string& out) {
    const std::size_t semicolon = text_.find(';', pos_);
    if (semicolon == std::string_view::npos)
        Fail(AtEnd() ? kUnclosedToken : kInvalidToken);
    const std::string_view body = text_.substr(pos_ + 1, semicolon - pos_ - 1);
    if (body.starts_with('#')) {
        const bool hex = body.size() > 1 && body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty())
            Fail(kInvalidToken);
        std::uint32_t code = 0;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                Fail(kInvalidToken);
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (code > 0x10FFFF)
                Fail(kBadCharacter);
        }
        if (!IsXmlCharacter(code))
            Fail(kBadCharacter);
        AppendUtf8(out, code);
    } else {
        static constexpr struct {
            std::string_view name;
            char value;
        } kPredefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool found = false;
        for (const auto& entity : kPredefined) {
            if (body == entity.name) {
                out += entity.value;
                found = true;
            }
        }
        if (!found) {
            if (body.empty() || !IsNameStart(body[0]))
                Fail(kInvalidToken);
            Fail(kUndefinedEntity);
        }
    }
    pos_ = semicolon + 1;
}

// Comments, processing instructions and spaces between the document's parts.
void Reader::Misc() {
    for (;;) {
        SkipSpaces();
        if (Next("<!--"))
            SkipPast("-->", kUnclosedToken);
        else if (Next("<?"))
            SkipPast("?>", kUnclosedToken);
        else
            return;
    }
}

// The document type declaration, skipped whole: its internal subset (quoted text, comments and
// all) up to the closing ']', then '>'.
void Reader::Doctype() {
    pos_ += 9;  // "<!DOCTYPE"
    int brackets = 0;
    while (!AtEnd()) {
        const char c = text_[pos_];
        if (c == '"' || c == '\'') {
            ++pos_;
            SkipPast(std::string_view(&c, 1), kUnclosedToken);
            continue;
        }
        if (Next("<!--")) {
            SkipPast("-->", kUnclosedToken);
            continue;
        }
        ++pos_;
        if (c == '[')
            ++brackets;
        else if (c == ']')
            --brackets;
        else if (c == '>' && brackets <= 0)
            return;
    }
    Fail(kUnclosedToken);
}

// At '<' of a start tag: the element and everything in it.
void Reader::Element() {
    ++pos_;
    const std::string_view name = Name();
    values_.clear();
    names_.clear();
    bool empty = false;
    for (;;) {
        const std::size_t before = pos_;
        SkipSpaces();
        if (AtEnd())
            Fail(kUnclosedToken);
        if (Next("/>")) {
            pos_ += 2;
            empty = true;
            break;
        }
        if (text_[pos_] == '>') {
            ++pos_;
            break;
        }
        if (before == pos_)
            Fail(kInvalidToken);  // an attribute needs a space before it
        names_.push_back(Name());
        SkipSpaces();
        if (AtEnd())
            Fail(kUnclosedToken);
        if (text_[pos_] != '=')
            Fail(kInvalidToken);
        ++pos_;
        SkipSpaces();
        if (AtEnd())
            Fail(kUnclosedToken);
        const char quote = text_[pos_];
        if (quote != '"' && quote != '\'')
            Fail(kInvalidToken);
        ++pos_;
        std::string value;
        for (;;) {
            if (AtEnd())
                Fail(kUnclosedToken);
            const char c = text_[pos_];
            if (c == quote) {
                ++pos_;
                break;
            }
            if (c == '<')
                Fail(kInvalidToken);
            if (c == '&') {
                Reference(value);
                continue;
            }
            // Line ends and tabs in a value read as spaces; a CR LF pair as one.
            if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                ++pos_;
            value += IsSpace(c) ? ' ' : c;
            ++pos_;
        }
        values_.push_back(std::move(value));
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(names_.size());
    for (const std::string_view n : names_) {
        if (!seen.insert(n).second)
            Fail(kDuplicateAttribute);
    }
    nameCopies_.assign(names_.begin(), names_.end());
    attributes_.clear();
    for (std::size_t i = 0; i < nameCopies_.size(); ++i) {
        attributes_.push_back(nameCopies_[i].c_str());
        attributes_.push_back(values_[i].c_str());
    }
    attributes_.push_back(nullptr);
    const std::string elementName(name);
    const bool goes = handler_.Start(elementName.c_str(), attributes_.data());
    if (empty) {
        // An empty element's end comes with its start, as one token: it is reported also when
        // the start stopped the reading (as expat does).
        if (!handler_.End() || !goes)
            throw Stop{};
        return;
    }
    if (!goes)
        throw Stop{};
    open_.push_back(name);
}

// Text, markup and the end tags, until the root element has closed.
void Reader::Content() {
    std::string ignored;
    while (!open_.empty()) {
        if (AtEnd())
            Fail(kNoElements);
        const char c = text_[pos_];
        if (c == '&') {
            ignored.clear();
            Reference(ignored);
        } else if (c != '<') {
            ++pos_;
        } else if (Next("</")) {
            pos_ += 2;
            const std::string_view name = Name();
            SkipSpaces();
            if (AtEnd())
                Fail(kUnclosedToken);
            if (text_[pos_] != '>')
                Fail(kInvalidToken);
            if (name != open_.back())
                Fail(kMismatchedTag);
            ++pos_;
            open_.pop_back();
            if (!handler_.End())
                throw Stop{};
        } else if (Next("<!--")) {
            SkipPast("-->", kUnclosedToken);
        } else if (Next("<![CDATA[")) {
            SkipPast("]]>", kUnclosedCdata);
        } else if (Next("<?")) {
            SkipPast("?>", kUnclosedToken);
        } else if (Next("<!")) {
            Fail(kSyntax);
        } else {
            Element();
        }
    }
}

XmlReadOutcome Reader::Read(long& line, std::string& reason) {
    try {
        if (Next("\xEF\xBB\xBF"))
            pos_ += 3;
        Misc();
        if (Next("<!DOCTYPE")) {
            Doctype();
            Misc();
        }
        if (AtEnd())
            Fail(kNoElements);
        if (text_[pos_] != '<' || Next("<!"))
            Fail(Next("<!") ? kSyntax : kInvalidToken);
        Element();
        Content();
        Misc();
        if (!AtEnd())
            Fail(kJunkAfterRoot);
        return XmlReadOutcome::kRead;
    } catch (const Stop&) {
        return XmlReadOutcome::kStopped;
    } catch (const Fault& fault) {
        line = 1;
        const std::size_t end = std::min(pos_, text_.size());
        for (std::size_t i = 0; i < end; ++i)
            line += text_[i] == '\n';
        reason = fault.reason;
        return XmlReadOutcome::kMalformed;
    }
}

}  // namespace

XmlReadOutcome ReadXmlElements(std::string_view text, XmlElementHandler& handler, long& line,
                               std::string& reason) {
    Reader reader(text, handler);
    return reader.Read(line, reason);
}

#include "QZMarkupEntities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>
#include <utf8.h>
#include <vector>

namespace QZR
{
namespace detail
{
namespace
{
struct Entity
{
    enum class Kind
    {
        Internal, // declared with a literal value
        External, // a parsed entity in another file, which is never read
        Unparsed, // NDATA: a name for data, not text
    };
    Kind kind = Kind::Internal;
    std::string replacement;
    // U+FFFE or U+FFFF when the value refers to one of them, which no XML text holds; the
    // entity is then refused where it is used.
    unsigned long nonCharacter = 0;
};

using Entities = std::map<std::string, Entity, std::less<>>;

// What the document type tells about the entities a document may refer to.
struct DocumentType
{
    Entities entities;
    // Declarations may lie outside the document: an external subset, or a parameter entity
    // reference in the internal subset. A reference to an entity not declared then is kept
    // unexpanded instead of refused.
    bool declaredElsewhere = false;
    bool standalone = false; // the declaration says standalone="yes"
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isPredefined(const std::string& name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

bool startsAt(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The position after the first `terminator` at or after `from`; npos without one.
size_t after(const std::string& text, size_t from, const char* terminator)
{
    const size_t at = text.find(terminator, from);
    return at == std::string::npos ? at : at + std::strlen(terminator);
}

// The position of the first of `stops` at or after `from` outside quoted strings; npos without
// one.
size_t findOutsideQuotes(const std::string& text, size_t from, std::string_view stops)
{
    char quote = 0;
    for (size_t at = from; at < text.size(); ++at)
    {
        const char c = text[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (stops.find(c) != std::string_view::npos)
            return at;
    }
    return std::string::npos;
}

// The position after the '>' closing markup that starts at `from`, skipping quoted strings;
// npos without one.
size_t afterMarkup(const std::string& text, size_t from)
{
    const size_t at = findOutsideQuotes(text, from, ">");
    return at == std::string::npos ? at : at + 1;
}

// Whether the keyword stands in text[from, to) as a word of its own outside quoted strings.
bool holdsKeyword(const std::string& text, size_t from, size_t to, const char* keyword)
{
    const size_t size = std::strlen(keyword);
    char quote = 0;
    for (size_t at = from; at < to; ++at)
    {
        const char c = text[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (at + size <= to && text.compare(at, size, keyword) == 0 &&
                 (at == from || isSpace(text[at - 1])) &&
                 (at + size == to || isSpace(text[at + size]) || text[at + size] == '>' ||
                  text[at + size] == '['))
            return true;
    }
    return false;
}

// The name of a reference "&name;" (or "%name;") at `at`; "" when no ';' closes a name there.
std::string referenceName(const std::string& text, size_t at, size_t end)
{
    size_t stop = at + 1;
    while (stop < end && stop - at < 256 && text[stop] != ';' && !isSpace(text[stop]) &&
           std::strchr("<>&\"'%", text[stop]) == nullptr)
        ++stop;
    if (stop >= end || text[stop] != ';' || stop == at + 1)
        return std::string();
    return text.substr(at + 1, stop - at - 1);
}

// The character that a character reference at `at` ("&#65535;", "&#xFFFF;") stands for, with
// `end` set to its ';'; 0 for text that is no whole reference, and more than U+10FFFF for a number
// past it.
unsigned long characterReference(const std::string& text, size_t at, size_t& end)
{
    size_t p = at + 2;
    const bool hex = p < text.size() && text[p] == 'x';
    if (hex)
        ++p;
    const size_t digits = p;
    unsigned long code = 0;
    for (; p < text.size(); ++p)
    {
        const char c = text[p];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        if (code <= 0x10FFFF)
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    end = p;
    return p > digits && p < text.size() && text[p] == ';' ? code : 0;
}

bool isNonCharacter(unsigned long code)
{
    return code == 0xFFFE || code == 0xFFFF;
}

std::string refersToNonCharacter(unsigned long code)
{
    return code == 0xFFFE ? "the text refers to U+FFFE, which is no XML character"
                          : "the text refers to U+FFFF, which is no XML character";
}

// An entity's literal value with its line ends read as line feeds, as everywhere in a document,
// and its character references replaced, as its declaration does. False for a reference that is
// malformed or stands for no XML character, with U+FFFE or U+FFFF in `nonCharacter` when it is
// one of those.
bool resolveCharacterReferences(const std::string& literal,
                                std::string& replacement,
                                unsigned long& nonCharacter)
{
    replacement.clear();
    for (size_t at = 0; at < literal.size(); ++at)
    {
        if (literal[at] == '\r')
        {
            replacement += '\n';
            if (at + 1 < literal.size() && literal[at + 1] == '\n')
                ++at;
            continue;
        }
        if (!startsAt(literal, at, "&#"))
        {
            replacement += literal[at];
            continue;
        }
        size_t end = 0;
        const unsigned long code = characterReference(literal, at, end);
        if (isNonCharacter(code))
            nonCharacter = code;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            isNonCharacter(code))
            return false;
        utf8::append(static_cast<uint32_t>(code), std::back_inserter(replacement));
        at = end;
    }
    return true;
}

// Reads one entity declaration "<!ENTITY ...>" spanning text[at, end); parameter entities are
// left out, and the first declaration of a name counts.
void readEntityDeclaration(const std::string& text, size_t at, size_t end, Entities& entities)
{
    size_t p = at + 8;
    while (p < end && isSpace(text[p]))
        ++p;
    if (p >= end || text[p] == '%')
        return;
    const size_t nameStart = p;
    while (p < end && !isSpace(text[p]) && text[p] != '>')
        ++p;
    const std::string name = text.substr(nameStart, p - nameStart);
    while (p < end && isSpace(text[p]))
        ++p;
    Entity entity;
    if (p < end && (text[p] == '"' || text[p] == '\''))
    {
        const size_t close = text.find(text[p], p + 1);
        if (close == std::string::npos ||
            !resolveCharacterReferences(
                text.substr(p + 1, close - p - 1), entity.replacement, entity.nonCharacter))
            entity.kind = Entity::Kind::Unparsed; // a broken value expands to nothing
    }
    else
    {
        entity.kind =
            holdsKeyword(text, p, end, "NDATA") ? Entity::Kind::Unparsed : Entity::Kind::External;
    }
    entities.emplace(name, std::move(entity));
}

// Reads the entity declarations of the internal subset starting at `from`. Once a parameter
// entity is referred to, which may declare anything, later declarations are left unread unless
// the document stands alone. Returns the position of the ']' ending the subset, the first outside
// declarations, quoted strings, comments and processing instructions; npos without one.
size_t readDeclarations(const std::string& text, size_t from, DocumentType& type)
{
    bool reading = true;
    size_t at = from;
    while (at < text.size())
    {
        if (text[at] == ']')
        {
            return at;
        }
        else if (text[at] == '"' || text[at] == '\'')
        {
            const size_t close = text.find(text[at], at + 1);
            at = close == std::string::npos ? close : close + 1;
        }
        else if (startsAt(text, at, "<!--"))
        {
            at = after(text, at, "-->");
        }
        else if (startsAt(text, at, "<?"))
        {
            at = after(text, at, "?>");
        }
        else if (startsAt(text, at, "<!ENTITY"))
        {
            const size_t end = afterMarkup(text, at);
            if (reading)
                readEntityDeclaration(text, at, std::min(end, text.size()), type.entities);
            at = end;
        }
        else if (startsAt(text, at, "<!"))
        {
            at = afterMarkup(text, at);
        }
        else
        {
            if (text[at] == '%')
            {
                type.declaredElsewhere = true;
                reading = reading && type.standalone;
            }
            ++at;
        }
    }
    return std::string::npos;
}

// The position after the document type declaration at `from`, with its internal subset read;
// npos when it does not end.
size_t readDocumentType(const std::string& text, size_t from, DocumentType& type)
{
    size_t at = findOutsideQuotes(text, from, "[>");
    if (at != std::string::npos &&
        (holdsKeyword(text, from, at, "SYSTEM") || holdsKeyword(text, from, at, "PUBLIC")))
        type.declaredElsewhere = true;
    while (at != std::string::npos && text[at] == '[')
    {
        const size_t close = readDeclarations(text, at + 1, type);
        at = close == std::string::npos ? close : findOutsideQuotes(text, close + 1, "[>");
    }
    return at == std::string::npos ? at : at + 1;
}

// Whether the XML declaration at the start of the text says standalone="yes".
bool declaredStandalone(const std::string& text)
{
    if (!startsAt(text, 0, "<?xml"))
        return false;
    const size_t end = text.find("?>");
    const size_t at = text.find("standalone", 0);
    if (end == std::string::npos || at == std::string::npos || at > end)
        return false;
    const size_t value = text.find_first_of("\"'", at);
    return value != std::string::npos && value < end && startsAt(text, value + 1, "yes");
}

// Where a reader of markup stands, as the parser reads it: inside a tag or not, and inside a
// quoted attribute value there or not.
struct MarkupPlace
{
    char quote = 0;     // the quote of the attribute value being read
    bool inTag = false; // inside a tag

    // Takes in the character at `at`. A comment, CDATA section or processing instruction that
    // begins there outside a tag, and the span [skipAt, skipEnd) when it begins there, are passed
    // over whole: the place after it, npos when it does not close. Otherwise `at`, with what the
    // character opens or closes noted.
    size_t Step(const std::string& text,
                size_t at,
                size_t skipAt = std::string::npos,
                size_t skipEnd = std::string::npos)
    {
        const char c = text[at];
        if (inTag)
        {
            if (quote && c == quote)
                quote = 0;
            else if (!quote && (c == '"' || c == '\''))
                quote = c;
            else if (!quote && c == '>')
                inTag = false;
            return at;
        }
        if (c != '<')
            return at;
        if (at == skipAt && skipEnd != std::string::npos)
            return skipEnd;
        if (startsAt(text, at, "<!--"))
            return after(text, at, "-->");
        if (startsAt(text, at, "<![CDATA["))
            return after(text, at, "]]>");
        if (startsAt(text, at, "<?"))
            return after(text, at, "?>");
        inTag = true;
        return at;
    }

    // True where a '&' begins a reference: in text and in attribute values.
    bool ReadsReferences() const { return !inTag || quote; }
};

class Expander
{
public:
    Expander(const DocumentType& type, std::string& why) : m_type(type), m_why(why) {}

    // Appends content text[from, to) with every general entity reference replaced, in text and
    // in the attribute values of start tags; comments, CDATA sections and processing
    // instructions stay as written. Replacement text (`replacement`) counts against the limit
    // and keeps its carriage returns, which are no line ends there. Markup that does not close
    // is left to the parser to report.
    bool
    content(const std::string& text, size_t from, size_t to, bool replacement, std::string& out)
    {
        size_t copied = from;
        MarkupPlace place;
        size_t at = from;
        while (at < to)
        {
            const size_t next = place.Step(text, at);
            if (next != at)
            {
                if (next == std::string::npos || next > to)
                    break;
                at = next;
                continue;
            }
            const char c = text[at];
            if (c == '&' && place.ReadsReferences())
            {
                const std::string name = referenceName(text, at, to);
                if (!name.empty() && name[0] != '#' && !isPredefined(name))
                {
                    if (!copy(text, copied, at, replacement, out) ||
                        !reference(name, place.quote != 0, out))
                        return false;
                    at += name.size() + 2;
                    copied = at;
                    continue;
                }
            }
            else if (c == '\r' && replacement && !place.inTag)
            {
                if (!copy(text, copied, at, replacement, out))
                    return false;
                out += "&#13;";
                copied = ++at;
                continue;
            }
            ++at;
        }
        return copy(text, copied, to, replacement, out);
    }

private:
    // Appends text[from, to), charged against the limit when it is replacement text.
    bool copy(const std::string& text, size_t from, size_t to, bool replacement, std::string& out)
    {
        if (replacement && !charge(to - from))
            return false;
        out.append(text, from, to - from);
        return true;
    }

    // Appends what stands for the reference "&name;", in an attribute value when `attribute`:
    // the expansion of an internal entity; the reference itself, marked as kept, for an entity
    // the reader cannot expand.
    bool reference(const std::string& name, bool attribute, std::string& out)
    {
        const auto found = m_type.entities.find(name);
        if (found == m_type.entities.end())
        {
            if (!m_type.declaredElsewhere || m_type.standalone)
                return fail("the entity &" + name + "; is not declared in the document");
            return keep(name, out);
        }
        if (found->second.nonCharacter)
            return fail(refersToNonCharacter(found->second.nonCharacter));
        switch (found->second.kind)
        {
        case Entity::Kind::Unparsed:
            return fail("the entity &" + name + "; is unparsed data, no text");
        case Entity::Kind::External:
            if (attribute)
                return fail("the external entity &" + name + "; is in an attribute value");
            return keep(name, out);
        case Entity::Kind::Internal:
            break;
        }
        const std::string* expansion = nullptr;
        if (!expansionOf(name, found->second.replacement, attribute, expansion) ||
            !charge(expansion->size()))
            return false;
        out += *expansion;
        return true;
    }

    // Appends the reference as kept: a form no document text holds, which is written back as
    // "&name;".
    bool keep(const std::string& name, std::string& out)
    {
        if (!charge(name.size() + 6))
            return false;
        out += kKeptReferenceStart;
        out += name;
        out += kKeptReferenceEnd;
        return true;
    }

    // The entity's text with the entities it refers to expanded, made once per entity and use.
    bool expansionOf(const std::string& name,
                     const std::string& text,
                     bool attribute,
                     const std::string*& result)
    {
        auto& made = m_made[attribute ? 1 : 0];
        const auto known = made.find(name);
        if (known != made.end())
        {
            result = &known->second;
            return true;
        }
        for (const std::string& open : m_open)
        {
            if (open == name)
                return fail("the entity &" + name + "; refers to itself");
        }
        if (static_cast<int>(m_open.size()) >= kEntityNestingLimit)
            return fail("entities nest deeper than " + std::to_string(kEntityNestingLimit));
        m_open.push_back(name);
        std::string expansion;
        if (!(attribute ? attributeValue(text, expansion)
                        : content(text, 0, text.size(), true, expansion)))
            return false;
        m_open.pop_back();
        result = &made.emplace(name, std::move(expansion)).first->second;
        return true;
    }

    // Appends replacement text used in an attribute value: references expanded, quotes as
    // character references, and white space as spaces, as the value's normalization makes it.
    bool attributeValue(const std::string& text, std::string& out)
    {
        for (size_t at = 0; at < text.size(); ++at)
        {
            const char c = text[at];
            if (c == '&')
            {
                const std::string name = referenceName(text, at, text.size());
                if (!name.empty() && name[0] != '#' && !isPredefined(name))
                {
                    if (!reference(name, true, out))
                        return false;
                    at += name.size() + 1;
                    continue;
                }
            }
            if (!charge(1))
                return false;
            if (c == '<')
                return fail("an entity puts '<' into an attribute value");
            if (c == '"')
                out += "&#34;";
            else if (c == '\'')
                out += "&#39;";
            else
                out += isSpace(c) ? ' ' : c;
        }
        return true;
    }

    // Counts bytes of replacement text against the limit.
    bool charge(size_t bytes)
    {
        m_used += bytes;
        if (m_used <= kEntityExpansionLimit)
            return true;
        return fail("entities expand beyond " + std::to_string(kEntityExpansionLimit) + " bytes");
    }

    bool fail(const std::string& why)
    {
        m_why = why;
        return false;
    }

    const DocumentType& m_type;
    std::string& m_why;
    std::vector<std::string> m_open;
    std::map<std::string, std::string, std::less<>> m_made[2]; // for content, for attributes
    size_t m_used = 0;
};

// Whether every '&' of the text starts a character reference or a predefined entity; whether
// a character reference was met on the way in `characterReferences`.
bool onlyPlainReferences(const std::string& text, bool& characterReferences)
{
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
    {
        if (at + 1 < text.size() && text[at + 1] == '#')
        {
            characterReferences = true;
            continue;
        }
        const std::string name = referenceName(text, at, text.size());
        if (!name.empty() && !isPredefined(name))
            return false;
    }
    return true;
}

// The document type declaration's position in the prolog; npos without one.
size_t findDocumentType(const std::string& text)
{
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos)
    {
        if (startsAt(text, at, "<!DOCTYPE"))
            return at;
        if (startsAt(text, at, "<!--"))
            at = after(text, at, "-->");
        else if (startsAt(text, at, "<?"))
            at = after(text, at, "?>");
        else
            return std::string::npos; // the root element comes first
        if (at == std::string::npos)
            return at;
    }
    return std::string::npos;
}
} // namespace

bool ExpandDeclaredEntities(const std::string& text,
                            std::string& expanded,
                            std::string& why,
                            bool& marks)
{
    expanded.clear();
    marks = false;
    if (onlyPlainReferences(text, marks))
        return true;
    marks = true;

    DocumentType type;
    type.standalone = declaredStandalone(text);
    // The prolog up to the end of the document type holds no references to expand.
    size_t start = findDocumentType(text);
    if (start != std::string::npos)
        start = readDocumentType(text, start, type);
    if (start == std::string::npos)
        start = 0; // the parser reports a document type that does not end
    Expander expander(type, why);
    std::string out(text, 0, start);
    if (!expander.content(text, start, text.size(), false, out))
        return false;
    expanded = std::move(out);
    return true;
}

bool RefersToNonCharacter(const std::string& text, std::string& why)
{
    if (text.find("&#") == std::string::npos)
        return false;
    // The document type, which the parser reads no references in, is passed over whole.
    const size_t typeAt = findDocumentType(text);
    size_t typeEnd = std::string::npos;
    if (typeAt != std::string::npos)
    {
        DocumentType type;
        typeEnd = readDocumentType(text, typeAt, type);
    }
    MarkupPlace place;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t next = place.Step(text, at, typeAt, typeEnd);
        if (next != at)
        {
            if (next == std::string::npos)
                return false; // the parser reports markup that does not close
            at = next;
            continue;
        }
        if (text[at] == '&' && place.ReadsReferences())
        {
            size_t end = 0;
            const unsigned long code = characterReference(text, at, end);
            if (isNonCharacter(code))
            {
                why = refersToNonCharacter(code);
                return true;
            }
        }
        ++at;
    }
    return false;
}

void ReadKeptReferences(std::string& text, bool asReferences)
{
    size_t at = text.find(kKeptReferenceStart);
    if (at == std::string::npos)
        return;
    std::string read;
    size_t copied = 0;
    for (; at != std::string::npos; at = text.find(kKeptReferenceStart, copied))
    {
        const size_t end = text.find(kKeptReferenceEnd, at);
        if (end == std::string::npos)
            break;
        read.append(text, copied, at - copied);
        if (asReferences)
        {
            read += '&';
            read.append(text, at + 3, end - at - 3);
            read += ';';
        }
        copied = end + 3;
    }
    read.append(text, copied, std::string::npos);
    text = std::move(read);
}

} // namespace detail
} // namespace QZR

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
    bool internal = false; // declared with a literal value, not SYSTEM or PUBLIC
    std::string replacement;
};

using Entities = std::map<std::string, Entity, std::less<>>;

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

// The name of a reference "&name;" at `at`; "" when no ';' closes a name there.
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

// An entity's literal value with its character references replaced, as its declaration does.
bool resolveCharacterReferences(const std::string& literal, std::string& replacement)
{
    replacement.clear();
    for (size_t at = 0; at < literal.size(); ++at)
    {
        if (!startsAt(literal, at, "&#"))
        {
            replacement += literal[at];
            continue;
        }
        const size_t end = literal.find(';', at);
        if (end == std::string::npos)
            return false;
        const bool hex = at + 2 < end && literal[at + 2] == 'x';
        const std::string digits = literal.substr(at + (hex ? 3 : 2), end - at - (hex ? 3 : 2));
        if (digits.empty() || digits.size() > 8 ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                std::string::npos)
            return false;
        const unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        utf8::append(static_cast<uint32_t>(code), std::back_inserter(replacement));
        at = end;
    }
    return true;
}

// Reads the entity declarations of the internal subset starting at `from`; the first
// declaration of a name counts. Parameter entities are left out. Returns the position of the
// ']' ending the subset, the first outside declarations, quoted strings, comments and processing
// instructions; npos without one.
size_t readDeclarations(const std::string& text, size_t from, Entities& entities)
{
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
            const size_t to = std::min(end, text.size());
            size_t p = at + 8;
            while (p < to && isSpace(text[p]))
                ++p;
            if (p < to && text[p] != '%')
            {
                const size_t nameStart = p;
                while (p < to && !isSpace(text[p]) && text[p] != '>')
                    ++p;
                const std::string name = text.substr(nameStart, p - nameStart);
                while (p < to && isSpace(text[p]))
                    ++p;
                Entity entity;
                if (p < to && (text[p] == '"' || text[p] == '\''))
                {
                    const size_t close = text.find(text[p], p + 1);
                    entity.internal = close != std::string::npos &&
                                      resolveCharacterReferences(text.substr(p + 1, close - p - 1),
                                                                 entity.replacement);
                }
                entities.emplace(name, std::move(entity));
            }
            at = end;
        }
        else if (startsAt(text, at, "<!"))
        {
            at = afterMarkup(text, at);
        }
        else
        {
            ++at;
        }
    }
    return std::string::npos;
}

// The position after the document type declaration at `from`, with its internal subset read;
// npos when it does not end.
size_t readDocumentType(const std::string& text, size_t from, Entities& entities)
{
    size_t at = findOutsideQuotes(text, from, "[>");
    while (at != std::string::npos && text[at] == '[')
    {
        const size_t close = readDeclarations(text, at + 1, entities);
        at = close == std::string::npos ? close : findOutsideQuotes(text, close + 1, "[>");
    }
    return at == std::string::npos ? at : at + 1;
}

class Expander
{
public:
    Expander(const Entities& entities, std::string& why) : m_entities(entities), m_why(why) {}

    // Appends the expansion of the reference "&name;", for an attribute value when `attribute`.
    bool expand(const std::string& name, bool attribute, std::string& out)
    {
        const std::string* expansion = nullptr;
        if (!expansionOf(name, attribute, expansion) || !charge(expansion->size()))
            return false;
        out += *expansion;
        return true;
    }

private:
    // The entity's text with the entities it refers to expanded, made once per entity and use.
    bool expansionOf(const std::string& name, bool attribute, const std::string*& result)
    {
        auto& made = m_made[attribute ? 1 : 0];
        const auto known = made.find(name);
        if (known != made.end())
        {
            result = &known->second;
            return true;
        }
        const auto found = m_entities.find(name);
        if (found == m_entities.end() || !found->second.internal)
        {
            m_why = "the entity &" + name + "; is " +
                    (found == m_entities.end() ? "not declared in the document"
                                               : "external and is not read");
            return false;
        }
        for (const std::string& open : m_open)
        {
            if (open == name)
            {
                m_why = "the entity &" + name + "; refers to itself";
                return false;
            }
        }
        if (static_cast<int>(m_open.size()) >= kEntityNestingLimit)
        {
            m_why = "entities nest deeper than " + std::to_string(kEntityNestingLimit);
            return false;
        }
        m_open.push_back(name);
        const std::string& text = found->second.replacement;
        std::string expansion;
        size_t copied = 0;
        for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
        {
            const std::string inner = referenceName(text, at, text.size());
            if (inner.empty() || inner[0] == '#' || isPredefined(inner))
                continue;
            if (!append(text, copied, at, attribute, expansion) ||
                !expand(inner, attribute, expansion))
                return false;
            copied = at + inner.size() + 2;
        }
        if (!append(text, copied, text.size(), attribute, expansion))
            return false;
        m_open.pop_back();
        result = &made.emplace(name, std::move(expansion)).first->second;
        return true;
    }

    // Counts bytes of replacement text against the limit.
    bool charge(size_t bytes)
    {
        m_used += bytes;
        if (m_used <= kEntityExpansionLimit)
            return true;
        m_why = "entities expand beyond " + std::to_string(kEntityExpansionLimit) + " bytes";
        return false;
    }

    // Appends replacement text; in an attribute value quotes become character references.
    bool append(const std::string& text, size_t from, size_t to, bool attribute, std::string& out)
    {
        if (!charge(to - from))
            return false;
        if (!attribute)
        {
            out.append(text, from, to - from);
            return true;
        }
        for (size_t at = from; at < to; ++at)
        {
            const char c = text[at];
            if (c == '<')
            {
                m_why = "an entity puts '<' into an attribute value";
                return false;
            }
            if (c == '"')
                out += "&#34;";
            else if (c == '\'')
                out += "&#39;";
            else
                out += c;
        }
        return true;
    }

    const Entities& m_entities;
    std::string& m_why;
    std::vector<std::string> m_open;
    std::map<std::string, std::string, std::less<>> m_made[2]; // for content, for attributes
    size_t m_used = 0;
};

// Whether every '&' of the text starts a character reference or a predefined entity.
bool onlyPlainReferences(const std::string& text)
{
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
    {
        if (at + 1 < text.size() && text[at + 1] == '#')
            continue;
        const std::string name = referenceName(text, at, text.size());
        if (!name.empty() && !isPredefined(name))
            return false;
    }
    return true;
}
} // namespace

bool ExpandDeclaredEntities(const std::string& text, std::string& expanded, std::string& why)
{
    expanded.clear();
    if (onlyPlainReferences(text))
        return true;

    Entities entities;
    Expander expander(entities, why);
    std::string out;
    size_t copied = 0;
    char quote = 0;     // the quote of the attribute value being read
    bool inTag = false; // inside a start tag
    size_t at = 0;
    while (at < text.size())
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
        }
        if (c == '<' && !inTag)
        {
            size_t end = std::string::npos;
            if (startsAt(text, at, "<!--"))
                end = after(text, at, "-->");
            else if (startsAt(text, at, "<![CDATA["))
                end = after(text, at, "]]>");
            else if (startsAt(text, at, "<?"))
                end = after(text, at, "?>");
            else if (startsAt(text, at, "<!DOCTYPE"))
                end = readDocumentType(text, at, entities);
            else
            {
                inTag = true;
                ++at;
                continue;
            }
            if (end == std::string::npos)
                break; // unclosed markup: the parser reports it
            at = end;
            continue;
        }
        if (c == '&' && (!inTag || quote))
        {
            const std::string name = referenceName(text, at, text.size());
            if (!name.empty() && name[0] != '#' && !isPredefined(name))
            {
                out.append(text, copied, at - copied);
                if (!expander.expand(name, quote != 0, out))
                    return false;
                at += name.size() + 2;
                copied = at;
                continue;
            }
        }
        ++at;
    }
    out.append(text, copied, std::string::npos);
    expanded = std::move(out);
    return true;
}

} // namespace detail
} // namespace QZR

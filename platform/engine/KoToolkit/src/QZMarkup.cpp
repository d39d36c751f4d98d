#include "QZMarkupEntities.h"

#include <KoToolkit/QZAtomicFile.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utf8.h>
#include <utility>
#include <vector>

namespace QZR
{
namespace
{
// All text, whitespace-only text included, declarations, comments, processing instructions and
// the document type are kept, so that a document writes back meaning what it meant.
constexpr unsigned int kParseFlags = pugi::parse_full | pugi::parse_ws_pcdata;
// For a document read to be walked: a text that comes first inside its element is kept in the
// element itself, which spares a node for most texts of a document.
constexpr unsigned int kWalkFlags = kParseFlags | pugi::parse_embed_pcdata;
// Deepest nesting of elements a document may have; deeper documents are refused on reading.
constexpr int kMaxDepth = 256;

struct EncodingName
{
    int code;
    const char* name;    // written in the declaration and given to iconv
    const char* aliases; // '|'-separated, compared without regard to case
};

const EncodingName kEncodings[] = {
    {250, "UTF-8", "UTF8"},
    {QZMarkup::EncodingUtf16LE, "UTF-16", "UTF-16LE|UTF16|UTF16LE|UCS-2|UCS-2LE|UNICODE"},
    {QZMarkup::EncodingUtf16BE, "UTF-16", "UTF-16BE|UTF16BE|UCS-2BE"},
    {0, "ISO-8859-1", "LATIN1|ISO_8859-1|ISO8859-1|L1|CP819"},
    {134, "GB18030", "GB2312|GBK|CP936|EUC-CN"},
    {136, "BIG5", "BIG-5|CP950"},
    {128, "SHIFT_JIS", "SJIS|SHIFT-JIS|CP932|MS_KANJI|WINDOWS-31J"},
    {129, "EUC-KR", "CP949|UHC|KS_C_5601-1987"},
    {161, "WINDOWS-1253", "CP1253"},
    {162, "WINDOWS-1254", "CP1254"},
    {163, "WINDOWS-1258", "CP1258"},
    {177, "WINDOWS-1255", "CP1255"},
    {178, "WINDOWS-1256", "CP1256"},
    {186, "WINDOWS-1257", "CP1257"},
    {204, "WINDOWS-1251", "CP1251"},
    {222, "WINDOWS-874", "CP874|TIS-620"},
    {238, "WINDOWS-1250", "CP1250"},
};
constexpr int kOtherEncoding = -1;

bool sameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

int codeOfName(const std::string& name)
{
    for (const EncodingName& encoding : kEncodings)
    {
        if (sameNoCase(name, encoding.name))
            return encoding.code;
        std::string aliases = encoding.aliases;
        size_t start = 0;
        for (size_t bar = aliases.find('|'); start <= aliases.size();
             bar = aliases.find('|', start))
        {
            if (bar == std::string::npos)
                bar = aliases.size();
            if (sameNoCase(name, aliases.substr(start, bar - start)))
                return encoding.code;
            start = bar + 1;
        }
    }
    return kOtherEncoding;
}

const EncodingName* encodingOfCode(int code)
{
    for (const EncodingName& encoding : kEncodings)
    {
        if (encoding.code == code)
            return &encoding;
    }
    return nullptr;
}

bool startsWith(const std::string& bytes, const char* prefix, size_t size)
{
    return bytes.size() >= size && std::memcmp(bytes.data(), prefix, size) == 0;
}

// The encoding named by the XML declaration at the start of ASCII-compatible bytes; "" when
// there is none.
std::string declaredEncoding(const std::string& text)
{
    if (!startsWith(text, "<?xml", 5))
        return std::string();
    const size_t end = text.find("?>");
    if (end == std::string::npos || end > 1024)
        return std::string();
    const std::string declaration = text.substr(0, end);
    size_t at = declaration.find("encoding");
    if (at == std::string::npos)
        return std::string();
    at += 8;
    while (at < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[at])))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return std::string();
    ++at;
    while (at < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[at])))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return std::string();
    const char quote = declaration[at];
    const size_t close = declaration.find(quote, at + 1);
    if (close == std::string::npos)
        return std::string();
    return declaration.substr(at + 1, close - at - 1);
}

std::string fromUtf16(const std::string& bytes, size_t start, bool littleEndian)
{
    std::u16string units;
    units.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2)
    {
        const auto low = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
        const auto high = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return PLTX::PltxUnicodeString(std::move(units)).ToStd();
}

std::string toUtf16(const std::string& utf8, bool littleEndian)
{
    PLTX::PltxUnicodeString text;
    text.FromStd(utf8);
    std::string bytes = littleEndian ? std::string("\xFF\xFE", 2) : std::string("\xFE\xFF", 2);
    bytes.reserve(2 + 2 * static_cast<size_t>(text.GetLength()));
    for (char16_t unit : text.str())
    {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

struct IconvCloser
{
    iconv_t handle;
    ~IconvCloser()
    {
        if (handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle);
    }
};

// Converts between UTF-8 and another encoding with the C library. Encoding to the other
// encoding writes a character it lacks as a character reference; decoding fails on bytes that
// are not of the encoding.
bool convert(const std::string& input,
             const std::string& from,
             const std::string& to,
             bool toOther,
             std::string& output,
             std::string& why)
{
    IconvCloser converter{iconv_open(to.c_str(), from.c_str())};
    if (converter.handle == reinterpret_cast<iconv_t>(-1))
    {
        why = "the encoding \"" + (toOther ? to : from) + "\" is unknown";
        return false;
    }
    output.clear();
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[16384];
    for (;;)
    {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter.handle, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (errno == EILSEQ && toOther)
        {
            // One UTF-8 character the target lacks becomes "&#x...;".
            const char* next = in;
            const uint32_t codePoint = utf8::unchecked::next(next);
            char reference[16];
            std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(codePoint));
            output += reference;
            inLeft -= static_cast<size_t>(next - in);
            in = const_cast<char*>(next);
            continue;
        }
        why = "the bytes are not of the encoding \"" + from + "\"";
        return false;
    }
    // Ends a stateful encoding's last shift sequence.
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter.handle, nullptr, nullptr, &out, &outLeft);
    output.append(buffer, static_cast<size_t>(out - buffer));
    return true;
}

struct Decoded
{
    std::string name;
    int code = QZMarkup::EncodingUtf8;
    bool bom = false;
    // The text was checked as UTF-8 and holds neither U+FFFE nor U+FFFF.
    bool noNonCharacters = false;
};

// Whether the bytes are UTF-8, and in `nonCharacters` whether they hold U+FFFE or U+FFFF. Runs
// of ASCII, which stand for themselves and end no sequence, are passed over four words at a time,
// then a word at a time; the rest is checked from the first byte beyond ASCII.
bool isUtf8(const std::string& bytes, bool& nonCharacters)
{
    nonCharacters = false;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* at = begin;
    while (at != end)
    {
        uint64_t words[4];
        while (end - at >= 32 && (std::memcpy(words, at, 32),
                                  ((words[0] | words[1] | words[2] | words[3]) & kHighBits) == 0))
            at += 32;
        uint64_t word = 0;
        while (end - at >= 8 && (std::memcpy(&word, at, 8), (word & kHighBits) == 0))
            at += 8;
        while (at != end && static_cast<unsigned char>(*at) < 0x80)
            ++at;
        if (at == end)
            break;
        // One sequence beyond ASCII at a time: its end is where ASCII may resume.
        const char* next = at;
        if (utf8::internal::validate_next(next, end) != utf8::internal::UTF8_OK)
            return false;
        nonCharacters = nonCharacters || (next - at == 3 && std::memcmp(at, "\xEF\xBF", 2) == 0 &&
                                          (static_cast<unsigned char>(at[2]) & 0xFE) == 0xBE);
        at = next;
    }
    return true;
}

// Turns the bytes of a file into its text in UTF-8, in place where they are UTF-8 already (a
// byte-order mark is dropped), and tells the encoding they were in.
bool decode(std::string& bytes, Decoded& decoded, std::string& why)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
    {
        bytes.erase(0, 3);
        decoded = {"UTF-8", QZMarkup::EncodingUtf8, true};
    }
    else if (startsWith(bytes, "\xFF\xFE\0\0", 4) || startsWith(bytes, "\0\0\xFE\xFF", 4))
    {
        why = "UTF-32 is not read";
        return false;
    }
    else if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "<\0?\0", 4))
    {
        bytes = fromUtf16(bytes, bytes[0] == '<' ? 0 : 2, true);
        decoded = {"UTF-16", QZMarkup::EncodingUtf16LE, true};
        return true;
    }
    else if (startsWith(bytes, "\xFE\xFF", 2) || startsWith(bytes, "\0<\0?", 4))
    {
        bytes = fromUtf16(bytes, bytes[0] == '\0' ? 0 : 2, false);
        decoded = {"UTF-16", QZMarkup::EncodingUtf16BE, true};
        return true;
    }
    else
    {
        const std::string declared = declaredEncoding(bytes);
        const int code = declared.empty() ? QZMarkup::EncodingUtf8 : codeOfName(declared);
        if (code == QZMarkup::EncodingUtf16LE || code == QZMarkup::EncodingUtf16BE)
        {
            why = "the file declares UTF-16 but is not written in it";
            return false;
        }
        if (code != QZMarkup::EncodingUtf8)
        {
            decoded = {declared, code, false};
            std::string text;
            if (!convert(bytes, declared, "UTF-8", false, text, why))
                return false;
            bytes = std::move(text);
            return true;
        }
        decoded = {declared.empty() ? "UTF-8" : declared, QZMarkup::EncodingUtf8, false};
    }
    bool nonCharacters = false;
    if (!isUtf8(bytes, nonCharacters))
    {
        why = "the bytes are not UTF-8";
        return false;
    }
    decoded.noNonCharacters = !nonCharacters;
    return true;
}

// Letters, digits, '_', ':', '-', '.' and any non-ASCII character, not starting with a digit,
// '-' or '.'.
bool isXmlName(const std::string& name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool start = std::isalpha(c) || c == '_' || c == ':' || c >= 0x80;
        const bool inside = start || std::isdigit(c) || c == '-' || c == '.';
        if (!(i == 0 ? start : inside))
            return false;
    }
    return true;
}

// The bytes at which a run of text written as it stands ends: the end of the text, a byte
// written as a reference, and the first byte of a kept reference (0xEF).
constexpr std::array<bool, 256> runEnds(bool attribute)
{
    std::array<bool, 256> ends{};
    for (int c = 0; c < 256; ++c)
        ends[static_cast<size_t>(c)] =
            c == '&' || c == '<' || c == '>' || (c < 0x20 && c != '\t' && c != '\n') ||
            (attribute && (c == '"' || c == '\t' || c == '\n')) || c == 0xEF;
    return ends;
}
constexpr std::array<bool, 256> kTextRunEnds = runEnds(false);
constexpr std::array<bool, 256> kAttributeRunEnds = runEnds(true);

// Appends text with the characters markup or a reader would change written as references:
// '&', '<' and '>' always, a carriage return and other control characters always, and in an
// attribute value also '"', tabs and line feeds, which a reader would turn into spaces. A
// reference kept unexpanded is written back as it stood.
void appendEscaped(std::string& out, const char* text, bool attribute)
{
    // Looked up a byte at a time: texts run to megabytes (the heights of a terrain).
    const std::array<bool, 256>& ends = attribute ? kAttributeRunEnds : kTextRunEnds;
    for (const char* run = text;;)
    {
        const char* at = run;
        while (!ends[static_cast<unsigned char>(*at)])
            ++at;
        out.append(run, static_cast<size_t>(at - run));
        if (!*at)
            return;
        if (static_cast<unsigned char>(*at) == 0xEF)
        {
            const char* end = nullptr;
            if (std::strncmp(at, detail::kKeptReferenceStart, 3) == 0)
                end = std::strstr(at + 3, detail::kKeptReferenceEnd);
            if (end && isXmlName(std::string(at + 3, end)))
            {
                out += '&';
                out.append(at + 3, static_cast<size_t>(end - at - 3));
                out += ';';
                run = end + 3;
            }
            else
            {
                out += *at;
                run = at + 1;
            }
            continue;
        }
        switch (*at)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += "&#" + std::to_string(static_cast<unsigned char>(*at)) + ";";
            break;
        }
        run = at + 1;
    }
}

void appendStartTag(std::string& out, pugi::xml_node node, bool empty)
{
    out += '<';
    out += node.name();
    for (pugi::xml_attribute attribute : node.attributes())
    {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        appendEscaped(out, attribute.value(), true);
        out += '"';
    }
    out += empty ? "/>" : ">";
}

// Appends a node that is written whole: anything but an element with children.
void appendLeaf(std::string& out, pugi::xml_node node)
{
    switch (node.type())
    {
    case pugi::node_element:
        appendStartTag(out, node, true);
        break;
    case pugi::node_pcdata:
        appendEscaped(out, node.value(), false);
        break;
    case pugi::node_cdata:
    {
        // "]]>" inside the text splits it into two sections.
        const std::string value = node.value();
        out += "<![CDATA[";
        size_t from = 0;
        for (size_t at = value.find("]]>"); at != std::string::npos; at = value.find("]]>", from))
        {
            out.append(value, from, at + 2 - from);
            out += "]]><![CDATA[";
            from = at + 2;
        }
        out.append(value, from, std::string::npos);
        out += "]]>";
        break;
    }
    case pugi::node_comment:
        out += "<!--";
        out += node.value();
        out += "-->";
        break;
    case pugi::node_pi:
        out += "<?";
        out += node.name();
        if (*node.value())
        {
            out += ' ';
            out += node.value();
        }
        out += "?>";
        break;
    case pugi::node_declaration:
        out += "<?";
        out += node.name();
        for (pugi::xml_attribute attribute : node.attributes())
        {
            out += ' ';
            out += attribute.name();
            out += "=\"";
            out += attribute.value();
            out += '"';
        }
        out += "?>";
        break;
    case pugi::node_doctype:
        out += "<!DOCTYPE ";
        out += node.value();
        out += '>';
        break;
    default:
        break;
    }
}

// Appends the node with everything inside it exactly as the tree holds it: no white space is
// added or dropped, so the text means what the tree means. Iterative, so any depth is safe.
void appendNode(std::string& out, pugi::xml_node top)
{
    pugi::xml_node node = top;
    for (;;)
    {
        if (node.type() == pugi::node_element && node.first_child())
        {
            appendStartTag(out, node, false);
            node = node.first_child();
            continue;
        }
        appendLeaf(out, node);
        for (;;)
        {
            if (node == top)
                return;
            if (const pugi::xml_node next = node.next_sibling())
            {
                node = next;
                break;
            }
            node = node.parent();
            out += "</";
            out += node.name();
            out += '>';
        }
    }
}

// A node handle is the pointer to its node and nothing else, so a null one is told from the
// handle itself: the tree's own test is a call into the library, and a walk makes one a step.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) &&
              std::is_trivially_copyable_v<pugi::xml_node>);
bool isNull(const pugi::xml_node& node)
{
    pugi::xml_node_struct* pointer;
    std::memcpy(&pointer, &node, sizeof pointer);
    return pointer == nullptr;
}

// No node: positions are cleared by copying it, as making an empty handle is a call into the
// tree's library.
const pugi::xml_node kNoNode;

// Whether the document's elements nest at most kMaxDepth deep, the root element counting one.
// `text` and `size` are the text the tree was parsed from in place: its names and values stand
// in it where they were read, in document order. Every level of nesting takes at least seven
// bytes ("<a>" and "</a>"), so an element whose text, up to where the node after it stands, is
// shorter than seven bytes for each level its children may still add holds no element too deep
// and is passed over. The rest is walked down first children and along next siblings, a kind
// asked only of the nodes one level below the deepest allowed; the walk stops at the first
// element there. Most elements of a large document are passed over whole.
bool withinDepth(const pugi::xml_document& doc, const char* text, size_t size)
{
    const auto first = reinterpret_cast<uintptr_t>(text);
    // Where the node's name, else its value, stands in the text; 0 when neither does.
    const auto placeOf = [first, size](pugi::xml_node node) -> uintptr_t
    {
        auto at = reinterpret_cast<uintptr_t>(node.name());
        if (at - first >= size)
            at = reinterpret_cast<uintptr_t>(node.value());
        return at - first < size ? at : 0;
    };
    pugi::xml_node node = doc.first_child();
    uintptr_t place = placeOf(node);
    int level = 1; // of `node`: 1 for the nodes of the top level
    for (;;)
    {
        pugi::xml_node next = node.next_sibling();
        const uintptr_t nextPlace = isNull(next) ? 0 : placeOf(next);
        if (level > kMaxDepth)
        {
            if (node.type() == pugi::node_element)
                return false;
        }
        else if (place == 0 || nextPlace <= place ||
                 nextPlace - place >= 7 * static_cast<uintptr_t>(kMaxDepth + 1 - level))
        {
            if (const pugi::xml_node inside = node.first_child(); !isNull(inside))
            {
                node = inside;
                place = placeOf(node);
                ++level;
                continue;
            }
        }
        if (!isNull(next))
        {
            node = next;
            place = nextPlace;
            continue;
        }
        // On to the node after the last parent left.
        do
        {
            node = node.parent();
            if (--level == 0)
                return true;
            next = node.next_sibling();
        } while (isNull(next));
        node = next;
        place = placeOf(node);
    }
}

PLTX::PltxUnicodeString toText(const char* utf8)
{
    return PLTX::PltxUnicodeString(utf8);
}

// A text (`inText`) or attribute value of the tree as the page reads it: a reference kept
// unexpanded reads "&name;" in a text and nothing in an attribute value, as other readers give
// them.
PLTX::PltxUnicodeString valueToText(std::string utf8, bool inText)
{
    detail::ReadKeptReferences(utf8, inText);
    return toText(utf8.c_str());
}

// Whether the text holds U+FFFE or U+FFFF, which are no XML characters.
bool holdsNonCharacters(const std::string& utf8)
{
    return utf8.find(detail::kKeptReferenceStart) != std::string::npos ||
           utf8.find(detail::kKeptReferenceEnd) != std::string::npos;
}

pugi::xml_node nextElement(pugi::xml_node node)
{
    do
        node = node.next_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node previousElement(pugi::xml_node node)
{
    do
        node = node.previous_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node firstElement(pugi::xml_node parent)
{
    pugi::xml_node node = parent.first_child();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

// Why a document nesting too deep is refused.
std::string tooDeep()
{
    return "elements nest deeper than " + std::to_string(kMaxDepth);
}

// The log record of a document that was not read from `source`, and why.
void logNotLoaded(const PLTX::PltxUnicodeString& source, const std::string& why)
{
    QZ_LOG(400, PLTX::PltxUnicodeString("QZMarkup: cannot load ") + source + ": " + why.c_str());
}

// Nonzero when the `size` bytes at `a` and `b` differ. A walk asks it at every step, for one
// short name: up to 32 bytes are compared as at most four words, the last ones overlapping the
// ones before rather than ended byte by byte, and their differences gathered for one test.
[[gnu::always_inline]] inline uint64_t differences(const char* a, const char* b, size_t size)
{
    const auto differ = [a, b](size_t at, auto word) -> uint64_t
    {
        decltype(word) x;
        decltype(word) y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x ^ y;
    };
    if (size > 16)
    {
        if (size > 32)
            return std::memcmp(a, b, size) != 0;
        return differ(0, uint64_t()) | differ(8, uint64_t()) | differ(size - 16, uint64_t()) |
               differ(size - 8, uint64_t());
    }
    if (size >= 8)
        return differ(0, uint64_t()) | differ(size - 8, uint64_t());
    if (size >= 4)
        return differ(0, uint32_t()) | differ(size - 4, uint32_t());
    if (size >= 2)
        return differ(0, uint16_t()) | differ(size - 1, uint8_t());
    return size == 0 ? 0 : differ(0, uint8_t());
}

// Whether two engine strings hold the same units.
bool sameUnits(std::u16string_view left, std::u16string_view right)
{
    return left.size() == right.size() && !differences(reinterpret_cast<const char*>(left.data()),
                                                       reinterpret_cast<const char*>(right.data()),
                                                       left.size() * sizeof(char16_t));
}

// The last name searched for as an engine string or beyond ASCII, and the same in UTF-8.
class Utf8Names
{
public:
    // The name in UTF-8 up to its first zero, converted only when it differs from the last name
    // converted: a walk asks for one name child after child.
    const std::string& of(std::u16string_view name)
    {
        if (!sameUnits(name, m_name))
        {
            m_name = name;
            m_utf8 = PLTX::PltxUnicodeString(m_name.c_str()).ToStd();
            m_stepSize = m_utf8.empty() ? std::u16string::npos : m_name.size();
        }
        return m_utf8;
    }

    // Whether `name` is the last name converted and its UTF-8 form `utf8` is not empty: the name
    // a step of a walk goes on with. Asked at every step, with one test of the length.
    [[gnu::always_inline]] bool steps(std::u16string_view name) const
    {
        return name.size() == m_stepSize &&
               !differences(reinterpret_cast<const char*>(name.data()),
                            reinterpret_cast<const char*>(m_name.data()),
                            name.size() * sizeof(char16_t));
    }
    const std::string& utf8() const { return m_utf8; }

private:
    std::u16string m_name;
    std::string m_utf8;
    // The length of `m_name` when it steps (see `steps`), else npos, which no name has.
    size_t m_stepSize = std::u16string::npos;
};

enum class NameMatch
{
    Same,
    Differs,
    Undecided // the names agree up to a character beyond ASCII: compare them in UTF-8
};

// Compares a name of the tree, in UTF-8, with the name searched for, ended by a zero, unit by
// unit while the name searched for is ASCII: a walk compares every child's name, and a call to
// compare two C strings costs more than the loop. Stops at the first difference, before the end
// of `have`.
NameMatch compareName(const char* have, const char16_t* want)
{
    for (size_t at = 0;; ++at)
    {
        const char16_t unit = want[at];
        if (unit == 0)
            return have[at] == '\0' ? NameMatch::Same : NameMatch::Differs;
        if (unit >= 0x80)
            return NameMatch::Undecided;
        if (static_cast<unsigned char>(have[at]) != unit)
            return NameMatch::Differs;
    }
}

// Compares a name of the tree with the name searched for in UTF-8. Kept out of the walk's loop,
// which then needs fewer registers to save and restore at each step.
[[gnu::noinline]] NameMatch
compareUtf8(const char* have, const char16_t* want, Utf8Names& utf8Names)
{
    return std::strcmp(have, utf8Names.of(want).c_str()) == 0 ? NameMatch::Same
                                                              : NameMatch::Differs;
}

// Finds the first element named `name` (ended by a zero; any element for "") among `node` and
// the siblings after it into `found`; false, with `found` untouched, when there is none. The hot
// path of every element walk: a node's type is asked only once its name is the one searched for
// (texts have none), and `utf8Names` converts only names beyond ASCII. Inlined into the two
// searches, so that a step of a walk is one call into this library.
[[gnu::always_inline]] inline bool
findFrom(pugi::xml_node node, const char16_t* name, Utf8Names& utf8Names, pugi::xml_node& found)
{
    if (name[0] == 0)
    {
        for (; !isNull(node); node = node.next_sibling())
        {
            if (node.type() == pugi::node_element)
            {
                found = node;
                return true;
            }
        }
        return false;
    }
    for (; !isNull(node); node = node.next_sibling())
    {
        const char* const have = node.name();
        NameMatch match = compareName(have, name);
        if (match == NameMatch::Undecided)
            match = compareUtf8(have, name, utf8Names);
        if (match == NameMatch::Same && node.type() == pugi::node_element)
        {
            found = node;
            return true;
        }
    }
    return false;
}

// As `findFrom`, for a name given in UTF-8 (not empty), from the first node carrying it as the
// tree's own search by name gives it (or none) and on with that search, which walks the siblings
// within the tree's library: one call a step of a walk instead of one for each sibling's link,
// name and comparison. Processing instructions carry names too and are passed over; the kind of
// a node found is asked only when the tree may hold them (`instructions`).
[[gnu::always_inline]] inline bool
findUtf8From(pugi::xml_node node, const char* name, bool instructions, pugi::xml_node& found)
{
    for (; !isNull(node); node = node.next_sibling(name))
    {
        if (!instructions || node.type() == pugi::node_element)
        {
            found = node;
            return true;
        }
    }
    return false;
}

// Whether a processing instruction may stand inside the root element of the document `text`
// holds: whether "<?" stands after the first "<" that opens neither an instruction nor a
// declaration. Marks within comments, sections and values count too, and that "<" may open no
// element but stand in such a text before the root: a walk of such a document only asks the
// kind of every element it finds, as it must with instructions. The rarer "?" is looked for.
bool instructionsInside(std::string_view text)
{
    size_t at = text.find('<');
    while (at != std::string_view::npos && at + 1 < text.size() &&
           (text[at + 1] == '?' || text[at + 1] == '!'))
        at = text.find('<', at + 1);
    if (at == std::string_view::npos)
        return false;
    for (at = text.find('?', at + 1); at != std::string_view::npos; at = text.find('?', at + 1))
    {
        if (text[at - 1] == '<')
            return true;
    }
    return false;
}

// Every character of text directly inside the element, CDATA sections included, white space
// beside child elements too, in UTF-8; a reference kept unexpanded reads "&name;".
// `node` is an element or none, as every position is; a text first inside an element of a
// document read to be walked stands in the element itself.
std::string dataUtf8Of(pugi::xml_node node)
{
    std::string text = node.value();
    for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling())
    {
        if (part.type() == pugi::node_cdata || part.type() == pugi::node_pcdata)
            text += part.value();
    }
    detail::ReadKeptReferences(text, true);
    return text;
}

// The text of `node` (an element or none) when it is one part, as the tree holds it: the text
// the element holds itself when nothing is inside it, in a document read to be walked
// (`textsInElements`), else its one text or CDATA node; null for a text of other parts or of
// several. Nodes are told null from their handles, without a call into the tree's library: a
// walk over many elements reads a text of each.
const char* onePart(pugi::xml_node node, bool textsInElements)
{
    const pugi::xml_node part = node.first_child();
    if (isNull(part))
        return textsInElements ? node.value() : nullptr;
    if (!isNull(part.next_sibling()) || (textsInElements && *node.value()))
        return nullptr;
    const pugi::xml_node_type type = part.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata ? part.value() : nullptr;
}

PLTX::PltxUnicodeString dataOf(pugi::xml_node node, bool textsInElements)
{
    // Most texts are one part without kept references: converted straight from the tree.
    const char* const only = onePart(node, textsInElements);
    if (only && !std::strstr(only, detail::kKeptReferenceStart))
        return toText(only);
    return toText(dataUtf8Of(node).c_str());
}

bool setDataOf(pugi::xml_node node, const PLTX::PltxUnicodeString& text, int flags)
{
    if (!node)
        return false;
    const std::string narrow = text.ToStd();
    if (holdsNonCharacters(narrow))
        return false;
    if (firstElement(node))
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("QZMarkup: the text of <") + node.name() +
                   "> is not set, it holds elements");
        return false;
    }
    for (pugi::xml_node part = node.first_child(); part;)
    {
        const pugi::xml_node next = part.next_sibling();
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
            node.remove_child(part);
        part = next;
    }
    if (!narrow.empty() || flags == 1)
        node.append_child(flags == 1 ? pugi::node_cdata : pugi::node_pcdata)
            .set_value(narrow.c_str());
    return true;
}

bool setAttribOf(pugi::xml_node node,
                 const PLTX::PltxUnicodeString& name,
                 const PLTX::PltxUnicodeString& value)
{
    const std::string narrow = name.ToStd();
    const std::string text = value.ToStd();
    if (!node || !isXmlName(narrow) || holdsNonCharacters(text))
        return false;
    pugi::xml_attribute attribute = node.attribute(narrow.c_str());
    if (!attribute)
        attribute = node.append_attribute(narrow.c_str());
    return attribute.set_value(text.c_str());
}
} // namespace

// The end of the element starting at `start` in `text` (just after its end tag) when the
// writer's `appendNode` gives back its text exactly; npos when it may not. Looks for what the
// reader changes or the writer spells otherwise: references other than those the writer
// escapes with, "\r", a raw ">" in a text, tabs and line ends in values, quotes other than
// double ones, spacing inside tags, empty elements written with an end tag, and anything but
// elements and texts inside.
size_t writtenAsReadEnd(std::string_view text, size_t start)
{
    // What stops each kind of run: a bit per kind, so that a run is one table look-up a byte.
    enum : uint8_t
    {
        kTextStop = 1,    // in a text: what the writer escapes or the reader changes
        kNameStop = 2,    // in a start tag's name: its end, or white space
        kEndNameStop = 4, // in an end tag: its end, or white space
        kAttribStop = 8,  // in an attribute's name: "=", or what may not stand there
        kValueStop = 16,  // in a value: its quote, or what the writer spells otherwise
    };
    static const std::array<uint8_t, 256> kStops = []
    {
        std::array<uint8_t, 256> stops{};
        for (int c = 0; c < 0x20; ++c)
            stops[c] = (c != '\t' && c != '\n' ? kTextStop : 0) | kValueStop;
        for (const char c : {' ', '\t', '\n', '\r'})
            stops[static_cast<unsigned char>(c)] |= kNameStop | kEndNameStop | kAttribStop;
        stops['<'] |= kTextStop | kValueStop;
        stops['>'] |= kTextStop | kNameStop | kEndNameStop | kAttribStop | kValueStop;
        stops['&'] |= kTextStop | kValueStop;
        stops['/'] |= kNameStop | kAttribStop;
        stops['='] |= kAttribStop;
        stops['"'] |= kValueStop;
        return stops;
    }();
    const auto runTo = [&text](size_t at, uint8_t stop)
    {
        while (at < text.size() && !(kStops[static_cast<unsigned char>(text[at])] & stop))
            ++at;
        return at;
    };
    // A reference the writer writes the same: "&amp;", "&lt;", "&gt;", and "&quot;" in values.
    const auto knownReference = [&text](size_t at, bool inValue)
    {
        const std::string_view rest = text.substr(at);
        for (std::string_view reference : {"&amp;", "&lt;", "&gt;", "&quot;"})
        {
            if (rest.substr(0, reference.size()) == reference)
                return inValue || reference != "&quot;";
        }
        return false;
    };
    int depth = 0;
    bool justOpened = false;
    size_t at = start;
    while (at < text.size())
    {
        if (text[at] != '<')
        {
            // A text, up to the next tag.
            for (;;)
            {
                at = runTo(at, kTextStop);
                if (at < text.size() && text[at] == '&' && knownReference(at, false))
                    ++at;
                else
                    break;
            }
            if (at < text.size() && text[at] != '<')
                return std::string_view::npos;
            justOpened = false;
            continue;
        }
        if (at + 1 >= text.size())
            return std::string_view::npos;
        const char next = text[at + 1];
        if (next == '!' || next == '?')
            return std::string_view::npos;
        if (next == '/')
        {
            // "</name>", with nothing else in it; "<a></a>" is written "<a/>".
            if (justOpened)
                return std::string_view::npos;
            at = runTo(at + 2, kEndNameStop);
            if (at < text.size() && text[at] != '>')
                return std::string_view::npos;
            ++at;
            if (--depth == 0)
                return at <= text.size() ? at : std::string_view::npos;
            justOpened = false;
            continue;
        }
        // A start tag: its name, then each attribute as ` name="value"`, then ">" or "/>".
        at = runTo(at + 1, kNameStop);
        if (at < text.size() && text[at] != ' ' && text[at] != '/' && text[at] != '>')
            return std::string_view::npos;
        while (at < text.size() && text[at] == ' ')
        {
            const size_t nameStart = ++at;
            at = runTo(at, kAttribStop);
            if (at < text.size() && text[at] != '=')
                return std::string_view::npos;
            if (at == nameStart || at + 1 >= text.size() || text[at + 1] != '"')
                return std::string_view::npos;
            for (at += 2;; ++at)
            {
                at = runTo(at, kValueStop);
                if (at >= text.size() || text[at] == '"')
                    break;
                if (text[at] != '&' || !knownReference(at, true))
                    return std::string_view::npos;
            }
            ++at;
        }
        if (at + 1 < text.size() && text[at] == '/' && text[at + 1] == '>')
        {
            at += 2;
            if (depth == 0)
                return at;
            justOpened = false;
        }
        else if (at < text.size() && text[at] == '>')
        {
            ++at;
            ++depth;
            justOpened = true;
        }
        else
        {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

struct QZMarkup::Impl
{
    pugi::xml_document doc;
    pugi::xml_node parent; // the element whose children are the current level, or the document
    pugi::xml_node main;   // null: before the first element of the level
    pugi::xml_node child;  // null: before the first child of main
    std::string source;    // the text read, UTF-8
    std::unique_ptr<char[]> parsed; // the text the tree was parsed from, in place: it holds
                                    // the tree's texts
    std::string parsedText;         // the same, when the text read was parsed where it stood
    bool modified = false;          // once true, the text is written out from the tree
    // Where the tree's texts stand in `parsed` they stand in `source` too (no entity was
    // expanded), so that an element read can be found in the text read.
    bool sameOffsets = false;
    // The tree may hold references kept unexpanded (see `detail::ExpandDeclaredEntities`);
    // without, every text and value reads as it stands.
    bool keptReferences = false;
    // The tree may hold processing instructions inside its root element (see
    // `instructionsInside`), which carry names as elements do; without, a child found by its
    // name is an element. Edits add none.
    bool instructions = false;
    // The text the tree was parsed from in place, its ending zero included, where the names read
    // stand; empty without a tree.
    const char* parsedBegin = nullptr;
    size_t parsedSize = 0;
    // An element read whose text, read at `textBegin` in `source`, was set: the element as the
    // writer writes it replaces the element as read. Where that stands in `source` is found when
    // the document is written, so that setting a text allocates nothing beside the tree's own
    // and reads nothing of the text read.
    struct Splice
    {
        size_t textBegin;
        pugi::xml_node element;
    };
    // The texts set since reading while every edit was one of them (`spliceable`); the root
    // element is then written as the text read with these in place, when the writer gives the
    // text read back exactly (`rootEnd`, found on first use).
    std::vector<Splice> splices;
    bool spliceable = false;
    mutable std::optional<size_t> rootEnd;
    std::string encodingName = "UTF-8";
    int encoding = EncodingUtf8;
    bool utf8Bom = false;
    Utf8Names utf8Names; // for searches by engine strings and by names beyond ASCII
    // While a document read to be walked is walked (see `WalkBytes`): its texts may stand in
    // their elements, nothing may change it, and the walk goes at most kMaxDepth levels down.
    bool walking = false;
    int level = 0; // of `parent`: 0 for the document

    Impl() : parent(doc) {}

    // What `FindElem` and `FindChildElem` do, defined here so that their calls stay within the
    // library.
    bool findElem(const char16_t* name)
    {
        const pugi::xml_node start = isNull(main) ? parent.first_child() : main.next_sibling();
        if (!findFrom(start, name, utf8Names, main))
            return false;
        child = kNoNode;
        return true;
    }

    // The next child `find` finds into the child position, from the one after it, else from
    // the first child of the main position (the first element of the level when there is none):
    // `find(node, true)` searches the siblings after `node`, `find(node, false)` its children.
    template <class Find> bool findChild(Find find)
    {
        // The walk's step, on the child position, comes first.
        if (!isNull(child))
            return find(child, true);
        if (isNull(main) && !findElem(u""))
            return false;
        return find(main, false);
    }

    bool findChildElem(const char16_t* name)
    {
        return findChild(
            [&](pugi::xml_node at, bool after) {
                return findFrom(
                    after ? at.next_sibling() : at.first_child(), name, utf8Names, child);
            });
    }

    // An engine string is converted to UTF-8 once for the walk, and the tree's own search by
    // name finds the children carrying it. The walk's step, on from the child position with the
    // name of the step before, is kept to a few instructions; the rest is done apart.
    bool findChildElem(const PLTX::PltxUnicodeString& name)
    {
        const bool step = !isNull(child) && utf8Names.steps(name.str());
        if (__builtin_expect(step, 1))
        {
            // Most often the next sibling is the next child carrying the name: its name is
            // compared here, as it stands in the text read, and the tree's search goes on from it
            // only when it is not, or when it may be an instruction. The sibling goes straight to
            // the child position, where its name is read, and the position is put back unless it
            // is the child: the link from one child to the next passes through no other place in
            // memory, which would lengthen every step by a store and a load.
            const std::string& wanted = utf8Names.utf8();
            const pugi::xml_node at = child;
            child = child.next_sibling();
            const bool named = !isNull(child) && !instructions && readNamed(child.name(), wanted);
            if (__builtin_expect(named, 1))
                return true;
            const pugi::xml_node next = child;
            child = at;
            return !isNull(next) && findChildFrom(next, wanted.c_str());
        }
        return findChildElemInFull(name);
    }

    // Whether `have`, a name of the tree, is `wanted` where `have` stands in the text read with
    // room after it for the name and its ending zero: the bytes are then compared without a call
    // and without reading beyond the text. False otherwise, as for another name.
    [[gnu::always_inline]] bool readNamed(const char* have, const std::string& wanted) const
    {
        const size_t size = wanted.size() + 1;
        const uintptr_t offset =
            reinterpret_cast<uintptr_t>(have) - reinterpret_cast<uintptr_t>(parsedBegin);
        return size <= parsedSize && offset <= parsedSize - size &&
               !differences(have, wanted.c_str(), size);
    }

    // The next child named `name` into the child position, from `node`, a sibling after it, on.
    [[gnu::noinline]] bool findChildFrom(pugi::xml_node node, const char* name)
    {
        if (std::strcmp(node.name(), name) != 0)
            node = node.next_sibling(name);
        return findUtf8From(node, name, instructions, child);
    }

    [[gnu::noinline]] bool findChildElemInFull(const PLTX::PltxUnicodeString& name)
    {
        const std::string& utf8 = utf8Names.of(name.str());
        if (utf8.empty())
            return findChildElem(u"");
        const char* const wanted = utf8.c_str();
        return findChild(
            [&](pugi::xml_node at, bool after)
            {
                return findUtf8From(after ? at.next_sibling(wanted) : at.child(wanted),
                                    wanted,
                                    instructions,
                                    child);
            });
    }

    void clear()
    {
        doc.reset();
        parsed.reset();
        parsedText = std::string();
        parent = doc;
        main = kNoNode;
        child = kNoNode;
        level = 0;
        source.clear();
        modified = false;
        sameOffsets = false;
        keptReferences = false;
        instructions = false;
        parsedBegin = nullptr;
        parsedSize = 0;
        splices.clear();
        spliceable = false;
        rootEnd.reset();
    }

    // Parses the text as the whole document and keeps it as the text read. The tree is parsed
    // in place from a copy of its own (its names and values point into that copy), the one copy
    // of the document made; `copy`, when given, holds the same bytes as the text and is that
    // copy. Unless `keepText`, the text is parsed where it stands instead and not kept: the
    // document is then written out from the tree, as after a change. `checked` tells that the
    // text is known to hold neither U+FFFE nor U+FFFF.
    //
    // For a document read to be walked (`walk`), which is never kept, texts are kept in their
    // elements where they can be, and the depth of nesting is left to the caller to check.
    bool parse(std::string&& text,
               std::string& why,
               std::unique_ptr<char[]> copy = nullptr,
               bool keepText = true,
               bool checked = false,
               bool walk = false)
    {
        clear();
        if (!checked && holdsNonCharacters(text))
        {
            why = "the text holds U+FFFE or U+FFFF, which are no XML characters";
            return false;
        }
        std::string expanded;
        bool marks = false;
        if (!detail::ExpandDeclaredEntities(text, expanded, why, marks))
            return false;
        const std::string& from = expanded.empty() ? text : expanded;
        const bool mayHoldInstructions = instructionsInside(from);
        // A text without marks holds no character reference.
        if (marks && detail::RefersToNonCharacter(from, why))
            return false;
        char* buffer = nullptr;
        if (!keepText)
        {
            parsedText = expanded.empty() ? std::move(text) : std::move(expanded);
            buffer = parsedText.data();
        }
        else
        {
            if (!copy || !expanded.empty())
            {
                copy.reset(new char[from.size() + 1]);
                std::memcpy(copy.get(), from.data(), from.size());
            }
            parsed = std::move(copy);
            buffer = parsed.get();
        }
        const size_t size = keepText ? from.size() : parsedText.size();
        const pugi::xml_parse_result result = doc.load_buffer_inplace(
            buffer, size, walk ? kWalkFlags : kParseFlags, pugi::encoding_utf8);
        int roots = 0;
        for (pugi::xml_node node = firstElement(doc); node; node = nextElement(node))
            ++roots;
        if (!result || roots != 1 || (!walk && !withinDepth(doc, buffer, size)))
        {
            why = !result ? std::string(result.description()) + " at byte " +
                                std::to_string(result.offset)
                  : roots != 1 ? std::string("the document needs exactly one root element")
                               : tooDeep();
            clear();
            return false;
        }
        if (keepText)
            source = std::move(text);
        modified = !keepText;
        keptReferences = marks;
        instructions = mayHoldInstructions;
        parsedBegin = buffer;
        parsedSize = size + 1;
        // Offsets into the text read hold only when it is kept and no entity was expanded.
        sameOffsets = keepText && expanded.empty();
        spliceable = sameOffsets;
        return true;
    }

    // The place of `node`, an element as read, in `source`; npos when it has no place there.
    size_t offsetOf(pugi::xml_node node) const
    {
        const size_t at = placeInRead(node.name());
        return at != std::string::npos && at > 0 && source[at - 1] == '<' ? at - 1
                                                                          : std::string::npos;
    }

    // Notes an edit of `node`: setting its text (`textSet`) when it held one text as read, at
    // `textBegin`, is kept as a splice of the text read; any other edit ends splicing.
    void edited(pugi::xml_node node, bool textSet, size_t textBegin)
    {
        modified = true;
        if (spliceable && textSet && node && textBegin != std::string::npos)
        {
            splices.push_back(Splice{textBegin, node});
            return;
        }
        spliceable = false;
        splices.clear();
    }

    // Where the one text of `node` stands in `source`, when it holds one text as read; npos
    // otherwise.
    size_t textOffsetOf(pugi::xml_node node) const
    {
        const pugi::xml_node part = node.first_child();
        if (!spliceable || !part || part.next_sibling() || part.type() != pugi::node_pcdata)
            return std::string::npos;
        return placeInRead(part.value());
    }

    // Where a name or value of the tree stands in the text read; npos when it is not one read.
    size_t placeInRead(const char* text) const
    {
        if (!sameOffsets || !parsed)
            return std::string::npos;
        const auto at = reinterpret_cast<uintptr_t>(text);
        const auto first = reinterpret_cast<uintptr_t>(parsed.get());
        return at >= first && at < first + source.size() ? static_cast<size_t>(at - first)
                                                         : std::string::npos;
    }

    // What `SetData` and `SetChildData` do to `node`.
    bool setData(pugi::xml_node node, const PLTX::PltxUnicodeString& text, int flags)
    {
        const size_t textBegin = node ? textOffsetOf(node) : std::string::npos;
        const bool done = setDataOf(node, text, flags);
        if (done)
            edited(node, true, textBegin);
        return done;
    }

    // Appends the root element: the text read with the splices in place when the writer would
    // give it back exactly, else written from the tree.
    void appendRoot(std::string& text, pugi::xml_node root) const
    {
        const size_t begin = spliceable ? offsetOf(root) : std::string::npos;
        if (begin != std::string::npos && !rootEnd)
            rootEnd = writtenAsReadEnd(source, begin);
        // Each spliced element as read, [begin, end) of `source`: from its start tag to the end
        // of the end tag after its text.
        struct Placed
        {
            size_t begin;
            size_t end;
            pugi::xml_node element;
        };
        std::vector<Placed> placed;
        bool asRead = begin != std::string::npos && *rootEnd != std::string::npos;
        if (asRead)
            placed.reserve(splices.size());
        for (size_t i = 0; asRead && i < splices.size(); ++i)
        {
            const Splice& splice = splices[i];
            const size_t elementBegin = offsetOf(splice.element);
            const size_t close = source.find('<', splice.textBegin);
            const size_t end = close == std::string::npos ? close : source.find('>', close);
            asRead = elementBegin != std::string::npos && end != std::string::npos;
            placed.push_back(Placed{elementBegin, end + 1, splice.element});
        }
        if (!asRead)
        {
            appendNode(text, root);
            return;
        }
        std::sort(placed.begin(),
                  placed.end(),
                  [](const Placed& a, const Placed& b) { return a.begin < b.begin; });
        size_t at = begin;
        for (const Placed& splice : placed)
        {
            text.append(source, at, splice.begin - at);
            appendNode(text, splice.element);
            at = splice.end;
        }
        text.append(source, at, *rootEnd - at);
    }

    // What `LoadBytes` does; `copy`, when given, holds the same bytes and becomes the copy the
    // tree is parsed in. Unless `keepText`, the bytes are parsed where they stand, as `parse`
    // says, and read to be walked when `walk`.
    bool load(std::string&& bytes,
              const PLTX::PltxUnicodeString& source,
              std::unique_ptr<char[]> copy,
              bool keepText = true,
              bool walk = false)
    {
        Decoded decoded;
        std::string why;
        const size_t size = bytes.size();
        if (decode(bytes, decoded, why))
        {
            // A decoding that changed the text leaves the copy behind.
            if (bytes.size() != size || decoded.bom || decoded.code != EncodingUtf8)
                copy.reset();
            if (parse(std::move(bytes),
                      why,
                      std::move(copy),
                      keepText,
                      decoded.noNonCharacters,
                      walk))
            {
                encodingName = decoded.name;
                encoding = decoded.code;
                utf8Bom = decoded.bom && decoded.code == EncodingUtf8;
                return true;
            }
        }
        clear();
        logNotLoaded(source, why);
        return false;
    }

    // The document from the tree after `text`; each node outside the root element on a line of
    // its own.
    std::string write(std::string text = std::string()) const
    {
        // The text read is a fair guess of the size written, which spares regrowing the text.
        text.reserve(text.size() + source.size() + source.size() / 8);
        for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        {
            if (node.type() == pugi::node_pcdata)
                continue;
            if (node.type() == pugi::node_element)
                appendRoot(text, node);
            else
                appendNode(text, node);
            text += '\n';
        }
        return text;
    }
};

QZMarkup::QZMarkup() : m_impl(std::make_unique<Impl>()) {}

QZMarkup::~QZMarkup() = default;

bool QZMarkup::Load(const PLTX::PltxUnicodeString& path)
{
    if (m_impl->walking)
        return false;
    // The file is read into what becomes the tree's copy, and the text kept is taken from it:
    // neither buffer is filled twice.
    std::unique_ptr<char[]> copy;
    size_t size = 0;
    if (!QZLocalFile::Read(path, copy, size))
    {
        m_impl->clear();
        logNotLoaded(path, "the file cannot be read");
        return false;
    }
    std::string bytes(copy.get(), size);
    return m_impl->load(std::move(bytes), path, std::move(copy));
}

bool QZMarkup::LoadBytes(const std::string& bytes, const PLTX::PltxUnicodeString& source)
{
    if (m_impl->walking)
        return false;
    return load(std::string(bytes), source);
}

bool QZMarkup::LoadBytes(std::string&& bytes, const PLTX::PltxUnicodeString& source)
{
    if (m_impl->walking)
        return false;
    return load(std::move(bytes), source);
}

bool QZMarkup::LoadBytesToRead(std::string&& bytes, const PLTX::PltxUnicodeString& source)
{
    if (m_impl->walking)
        return false;
    return m_impl->load(std::move(bytes), source, nullptr, false);
}

bool QZMarkup::WalkBytes(std::string&& bytes,
                         const PLTX::PltxUnicodeString& source,
                         const std::function<void()>& walk)
{
    Impl& impl = *m_impl;
    if (impl.walking || !impl.load(std::move(bytes), source, nullptr, false, true))
        return false;
    // The tree is parsed where the bytes stood, in `parsedText`. Its depth is checked on a
    // thread of its own while the walk reads it, or here first when no thread can be had.
    bool within = true;
    std::thread checking;
    const auto check = [&impl, &within]
    { within = withinDepth(impl.doc, impl.parsedText.data(), impl.parsedText.size()); };
    try
    {
        checking = std::thread(check);
    }
    catch (const std::system_error&)
    {
        check();
    }
    // The check is waited for and the tree dropped however the walk ends.
    struct Finish
    {
        Impl& impl;
        std::thread& checking;
        ~Finish()
        {
            if (checking.joinable())
                checking.join();
            impl.walking = false;
            impl.clear();
        }
    } finish{impl, checking};
    impl.walking = true;
    walk();
    if (checking.joinable())
        checking.join();
    if (!within)
        logNotLoaded(source, tooDeep());
    return within;
}

bool QZMarkup::load(std::string&& bytes, const PLTX::PltxUnicodeString& source)
{
    return m_impl->load(std::move(bytes), source, nullptr);
}

bool QZMarkup::Save(const PLTX::PltxUnicodeString& path)
{
    return write(path, true);
}

bool QZMarkup::SaveCache(const PLTX::PltxUnicodeString& path)
{
    return write(path, false);
}

bool QZMarkup::write(const PLTX::PltxUnicodeString& path, bool flushToDisk)
{
    if (m_impl->walking)
        return false;
    std::string bytes;
    std::string why;
    const detail::Flush flush = flushToDisk ? detail::Flush::ToDisk : detail::Flush::Skip;
    if (encode(bytes, why) && detail::WriteFileAtomically(path.ToStd(), bytes, 0, why, flush))
        return true;
    QZ_LOG(400, PLTX::PltxUnicodeString("QZMarkup: cannot save ") + path + ": " + why.c_str());
    return false;
}

bool QZMarkup::encode(std::string& bytes, std::string& why)
{
    Impl& impl = *m_impl;
    if (!firstElement(impl.doc))
    {
        why = "the document is empty";
        return false;
    }
    // The declaration names the encoding written.
    std::string text;
    pugi::xml_node declaration = impl.doc.first_child();
    if (declaration.type() == pugi::node_declaration)
    {
        // Readers accept "version", "encoding" and "standalone" in that order only.
        const std::string version = declaration.attribute("version").as_string("1.0");
        const std::string standalone = declaration.attribute("standalone").value();
        const pugi::xml_attribute first = declaration.first_attribute();
        const pugi::xml_attribute second = first.next_attribute();
        const pugi::xml_attribute third = second.next_attribute();
        const bool inOrder =
            std::strcmp(first.name(), "version") == 0 &&
            std::strcmp(second.name(), "encoding") == 0 && impl.encodingName == second.value() &&
            (standalone.empty()
                 ? !third
                 : std::strcmp(third.name(), "standalone") == 0 && !third.next_attribute());
        if (!inOrder)
        {
            declaration.remove_attributes();
            declaration.append_attribute("version").set_value(version.c_str());
            declaration.append_attribute("encoding").set_value(impl.encodingName.c_str());
            if (!standalone.empty())
                declaration.append_attribute("standalone").set_value(standalone.c_str());
            impl.modified = true;
        }
        text = impl.write();
    }
    else
    {
        text = impl.write("<?xml version=\"1.0\" encoding=\"" + impl.encodingName + "\"?>\n");
    }

    if (impl.encoding == EncodingUtf8)
        bytes = impl.utf8Bom ? "\xEF\xBB\xBF" + text : std::move(text);
    else if (impl.encoding == EncodingUtf16LE || impl.encoding == EncodingUtf16BE)
        bytes = toUtf16(text, impl.encoding == EncodingUtf16LE);
    else
        return convert(text, "UTF-8", impl.encodingName, true, bytes, why);
    return true;
}

int QZMarkup::GetEncoding() const
{
    return m_impl->encoding;
}

bool QZMarkup::SetEncoding(int encoding)
{
    if (m_impl->walking)
        return false;
    if (encoding == m_impl->encoding)
        return true;
    const EncodingName* known = encodingOfCode(encoding);
    if (!known)
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("QZMarkup: unknown encoding ") +
                   PLTX::PltxUnicodeString::From(static_cast<long long>(encoding)));
        return false;
    }
    m_impl->encoding = encoding;
    m_impl->encodingName = known->name;
    m_impl->utf8Bom = false;
    return true;
}

bool QZMarkup::SetDoc(const PLTX::PltxUnicodeString& text)
{
    if (m_impl->walking)
        return false;
    std::string utf8 = text.ToStd();
    if (utf8.empty())
    {
        m_impl->clear();
        return true;
    }
    // Read before the text moves into the tree.
    const std::string declared = declaredEncoding(utf8);
    std::string why;
    if (!m_impl->parse(std::move(utf8), why))
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("QZMarkup: the text is no XML document: ") + why.c_str());
        return false;
    }
    const int code = declared.empty() ? m_impl->encoding : codeOfName(declared);
    if (code != kOtherEncoding && code != m_impl->encoding)
        SetEncoding(code);
    return true;
}

PLTX::PltxUnicodeString QZMarkup::GetDoc() const
{
    PLTX::PltxUnicodeString text;
    if (m_impl->walking)
        return text;
    text.FromStd(m_impl->modified ? m_impl->write() : m_impl->source);
    return text;
}

std::string_view QZMarkup::GetDocUtf8View(std::string& spare) const
{
    if (m_impl->walking)
        return std::string_view();
    if (!m_impl->modified)
        return m_impl->source;
    spare = m_impl->write();
    return spare;
}

PLTX::PltxUnicodeString QZMarkup::GetSubDoc() const
{
    if (!m_impl->main || m_impl->walking)
        return PLTX::PltxUnicodeString();
    std::string sub;
    appendNode(sub, m_impl->main);
    PLTX::PltxUnicodeString text;
    text.FromStd(sub);
    return text;
}

bool QZMarkup::FindElem(const PLTX::PltxUnicodeString& name)
{
    return m_impl->findElem(name.c_str());
}

bool QZMarkup::FindElem(const char16_t* name)
{
    return m_impl->findElem(name ? name : u"");
}

// Begins a cache line: the few instructions of a walk's step then span the fewest lines.
[[gnu::aligned(64)]] bool QZMarkup::FindChildElem(const PLTX::PltxUnicodeString& name)
{
    return m_impl->findChildElem(name);
}

bool QZMarkup::FindChildElem(const char16_t* name)
{
    return m_impl->findChildElem(name ? name : u"");
}

void QZMarkup::ResetChildPos()
{
    m_impl->child = kNoNode;
}

void QZMarkup::ResetMainPos()
{
    m_impl->main = kNoNode;
    m_impl->child = kNoNode;
}

void QZMarkup::ResetPos()
{
    m_impl->parent = m_impl->doc;
    m_impl->level = 0;
    ResetMainPos();
}

bool QZMarkup::IntoElem()
{
    Impl& impl = *m_impl;
    // A walk of a document whose depth is being checked goes no deeper than any document may.
    if (!impl.main || (impl.walking && impl.level >= kMaxDepth))
        return false;
    ++impl.level;
    impl.parent = impl.main;
    impl.main = impl.child;
    impl.child = kNoNode;
    return true;
}

bool QZMarkup::OutOfElem()
{
    Impl& impl = *m_impl;
    if (impl.parent.type() != pugi::node_element)
        return false;
    --impl.level;
    impl.child = impl.main;
    impl.main = impl.parent;
    impl.parent = impl.parent.parent();
    return true;
}

PLTX::PltxUnicodeString QZMarkup::GetTagName() const
{
    return toText(m_impl->main.name());
}

PLTX::PltxUnicodeString QZMarkup::GetChildTagName() const
{
    return toText(m_impl->child.name());
}

std::string_view QZMarkup::GetTagNameUtf8() const
{
    return m_impl->main.name();
}

std::string_view QZMarkup::GetChildTagNameUtf8() const
{
    return m_impl->child.name();
}

PLTX::PltxUnicodeString QZMarkup::GetData() const
{
    return dataOf(m_impl->main, m_impl->walking);
}

PLTX::PltxUnicodeString QZMarkup::GetChildData() const
{
    return dataOf(m_impl->child, m_impl->walking);
}

std::string QZMarkup::GetChildDataUtf8() const
{
    return dataUtf8Of(m_impl->child);
}

PLTX::PltxUnicodeString QZMarkup::GetAttrib(const PLTX::PltxUnicodeString& name) const
{
    return valueToText(m_impl->main.attribute(name.ToStd().c_str()).value(), false);
}

std::string QZMarkup::GetAttribUtf8(const char* name) const
{
    std::string value = m_impl->main.attribute(name).value();
    detail::ReadKeptReferences(value, false);
    return value;
}

PLTX::PltxUnicodeString QZMarkup::GetChildAttrib(const PLTX::PltxUnicodeString& name) const
{
    return valueToText(m_impl->child.attribute(name.ToStd().c_str()).value(), false);
}

bool QZMarkup::SetData(const PLTX::PltxUnicodeString& text, int flags)
{
    if (m_impl->walking)
        return false;
    return m_impl->setData(m_impl->main, text, flags);
}

bool QZMarkup::SetChildData(const PLTX::PltxUnicodeString& text, int flags)
{
    if (m_impl->walking)
        return false;
    return m_impl->setData(m_impl->child, text, flags);
}

bool QZMarkup::SetAttrib(const PLTX::PltxUnicodeString& name, const PLTX::PltxUnicodeString& value)
{
    if (m_impl->walking)
        return false;
    const bool done = setAttribOf(m_impl->main, name, value);
    if (done)
        m_impl->edited(m_impl->main, false, std::string::npos);
    return done;
}

bool QZMarkup::SetChildAttrib(const PLTX::PltxUnicodeString& name,
                              const PLTX::PltxUnicodeString& value)
{
    if (m_impl->walking)
        return false;
    const bool done = setAttribOf(m_impl->child, name, value);
    if (done)
        m_impl->edited(m_impl->child, false, std::string::npos);
    return done;
}

bool QZMarkup::AddElem(const PLTX::PltxUnicodeString& name, const PLTX::PltxUnicodeString& text)
{
    if (m_impl->walking)
        return false;
    Impl& impl = *m_impl;
    const std::string narrow = name.ToStd();
    if (!isXmlName(narrow) || holdsNonCharacters(text.ToStd()))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("QZMarkup: \"") + name + "\" is no element name");
        return false;
    }
    if (impl.parent.type() == pugi::node_document && firstElement(impl.doc))
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString("QZMarkup: a second root element <") + name +
                   "> is refused");
        return false;
    }
    pugi::xml_node added = impl.main ? impl.parent.insert_child_after(pugi::node_element, impl.main)
                                     : impl.parent.append_child(pugi::node_element);
    added.set_name(narrow.c_str());
    if (!text.IsEmpty())
        added.append_child(pugi::node_pcdata).set_value(text.ToStd().c_str());
    impl.main = added;
    impl.child = kNoNode;
    impl.edited(pugi::xml_node(), false, std::string::npos);
    return true;
}

bool QZMarkup::AddChildElem(const PLTX::PltxUnicodeString& name,
                            const PLTX::PltxUnicodeString& text)
{
    if (m_impl->walking)
        return false;
    Impl& impl = *m_impl;
    const std::string narrow = name.ToStd();
    if (!impl.main || !isXmlName(narrow) || holdsNonCharacters(text.ToStd()))
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("QZMarkup: child element \"") + name + "\" not added");
        return false;
    }
    pugi::xml_node added = impl.child ? impl.main.insert_child_after(pugi::node_element, impl.child)
                                      : impl.main.append_child(pugi::node_element);
    added.set_name(narrow.c_str());
    if (!text.IsEmpty())
        added.append_child(pugi::node_pcdata).set_value(text.ToStd().c_str());
    impl.child = added;
    impl.edited(pugi::xml_node(), false, std::string::npos);
    return true;
}

bool QZMarkup::RemoveElem()
{
    if (m_impl->walking)
        return false;
    Impl& impl = *m_impl;
    if (!impl.main)
        return false;
    const pugi::xml_node previous = previousElement(impl.main);
    impl.parent.remove_child(impl.main);
    impl.main = previous;
    impl.child = kNoNode;
    impl.edited(pugi::xml_node(), false, std::string::npos);
    return true;
}

bool QZMarkup::RemoveChildElem()
{
    if (m_impl->walking)
        return false;
    Impl& impl = *m_impl;
    if (!impl.child)
        return false;
    const pugi::xml_node previous = previousElement(impl.child);
    impl.main.remove_child(impl.child);
    impl.child = previous;
    impl.edited(pugi::xml_node(), false, std::string::npos);
    return true;
}

std::string_view QZMarkup::GetChildDataUtf8View(std::string& spare) const
{
    // One part without kept references reads as it stands, as `dataOf` takes it; the search for
    // a kept reference only where the tree may hold one.
    const Impl& impl = *m_impl;
    if (const char* const only = onePart(impl.child, impl.walking))
    {
        const std::string_view text = only;
        if (!impl.keptReferences ||
            text.find(detail::kKeptReferenceStart) == std::string_view::npos)
            return text;
    }
    spare = dataUtf8Of(impl.child);
    return spare;
}

std::string_view QZMarkup::GetAttribUtf8View(const char* name, std::string& spare) const
{
    const std::string_view value = m_impl->main.attribute(name).value();
    if (!m_impl->keptReferences ||
        value.find(detail::kKeptReferenceStart) == std::string_view::npos)
        return value;
    spare.assign(value);
    detail::ReadKeptReferences(spare, false);
    return spare;
}

} // namespace QZR

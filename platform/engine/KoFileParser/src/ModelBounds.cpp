#include "ModelBounds.h"

#include "ModelFolderIOSystem.h"

#include <algorithm>
#include <assimp/scene.h>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>
#include <strings.h>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QZR
{
namespace
{
using Reason = std::optional<std::string>;

// Offsets, lengths and strides beyond these are refused before any arithmetic on them.
constexpr double kMaxByteCount = 1ull << 40;
constexpr uint64_t kMaxStride = 1024;
// An accessor without data is filled with zeros by the importer.
constexpr uint64_t kMaxZeroFilledBytes = 64u * 1024u * 1024u;

// ---- glTF ----

// Children of each node by id: the nodes below it, and those it places again by reference.
using NodeGraph = std::unordered_map<std::string, std::vector<std::string>>;

// One scalar of the document: a number, a string or another literal.
struct Scalar
{
    bool isNumber = false;
    bool isString = false;
    double number = 0;
    std::string text;
};

using Field = std::optional<Scalar>;

struct GltfSparse
{
    Field count, indicesView, indicesOffset, indicesType, valuesView, valuesOffset;
};

struct GltfAccessor
{
    Field count, bufferView, byteOffset, componentType, type, byteStride;
    bool sparse = false;
    GltfSparse sparseData;
};

struct GltfView
{
    Field buffer, byteOffset, byteLength, byteStride;
};

struct GltfBuffer
{
    Field byteLength, uri;
};

// The id of a node, accessor, view or buffer, or a reference to one: a position in its section,
// or a name that spells no position (an id of the first version, a number with a leading zero).
// A position is one id however the document spells it: an index, a number, or a name of its
// digits.
struct GltfId
{
    bool named = false;
    uint64_t position = 0;
    std::string name;
};

// The position a name spells: decimal digits without a leading zero, below the byte range.
std::optional<uint64_t> positionOf(std::string_view name)
{
    if (name.empty() || name.size() > 13 || (name[0] == '0' && name.size() > 1))
        return std::nullopt;
    uint64_t position = 0;
    for (const char c : name)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        position = position * 10 + static_cast<uint64_t>(c - '0');
    }
    if (static_cast<double>(position) >= kMaxByteCount)
        return std::nullopt;
    return position;
}

void setName(GltfId& id, std::string_view name)
{
    if (const std::optional<uint64_t> position = positionOf(name))
    {
        id.named = false;
        id.position = *position;
    }
    else
    {
        id.named = true;
        id.name.assign(name);
    }
}

void setPosition(GltfId& id, uint64_t position)
{
    id.named = false;
    id.position = position;
}

// The entries of one section by id, in the order they were first named. While every entry
// made is the next position (any document of the second version), an entry is found at its
// position without a search.
template <typename Entry> class GltfTable
{
public:
    // The entry of `id`, made when missing.
    Entry& operator[](const GltfId& id)
    {
        if (const std::optional<uint32_t> slot = SlotOf(id))
            return m_entries[*slot];
        if (m_inPlace && (id.named || id.position != m_entries.size()))
        {
            // From here on ids are looked up.
            for (uint32_t slot = 0; slot < m_entries.size(); ++slot)
                m_positions.emplace(slot, slot);
            m_inPlace = false;
        }
        const auto slot = static_cast<uint32_t>(m_entries.size());
        if (!m_inPlace)
        {
            if (id.named)
                m_names.emplace(id.name, slot);
            else
                m_positions.emplace(id.position, slot);
        }
        m_ids.push_back(id);
        return m_entries.emplace_back();
    }

    std::optional<uint32_t> SlotOf(const GltfId& id) const
    {
        if (m_inPlace)
        {
            if (id.named || id.position >= m_entries.size())
                return std::nullopt;
            return static_cast<uint32_t>(id.position);
        }
        if (id.named)
        {
            const auto found = m_names.find(id.name);
            return found == m_names.end() ? std::nullopt : std::optional<uint32_t>(found->second);
        }
        const auto found = m_positions.find(id.position);
        return found == m_positions.end() ? std::nullopt : std::optional<uint32_t>(found->second);
    }

    std::size_t Size() const { return m_entries.size(); }
    const Entry& At(uint32_t slot) const { return m_entries[slot]; }
    const GltfId& IdAt(uint32_t slot) const { return m_ids[slot]; }

    // Every slot, in the order of the ids as text: the order in which the check meets the
    // entries, and so which fault it reports of a document with several.
    std::vector<uint32_t> InIdOrder() const
    {
        std::vector<uint32_t> order;
        const uint64_t count = m_entries.size();
        order.reserve(count);
        if (count == 0)
            return order;
        if (m_inPlace)
        {
            // The positions 0 to count - 1 as text: 0, 1, 10, 100, ..., 11, ..., 2, ...
            order.push_back(0);
            const uint64_t last = count - 1;
            uint64_t at = 1;
            for (uint64_t i = 0; i < last; ++i)
            {
                order.push_back(static_cast<uint32_t>(at));
                if (at * 10 <= last)
                    at *= 10;
                else
                {
                    if (at >= last)
                        at /= 10;
                    ++at;
                    while (at % 10 == 0)
                        at /= 10;
                }
            }
            return order;
        }
        std::vector<std::pair<std::string, uint32_t>> texts;
        texts.reserve(count);
        for (uint32_t slot = 0; slot < count; ++slot)
        {
            const GltfId& id = m_ids[slot];
            texts.emplace_back(id.named ? id.name : std::to_string(id.position), slot);
        }
        std::sort(texts.begin(), texts.end());
        for (const auto& text : texts)
            order.push_back(text.second);
        return order;
    }

private:
    std::vector<Entry> m_entries;
    std::vector<GltfId> m_ids;
    // Entry k has position k, and no entry is named.
    bool m_inPlace = true;
    std::unordered_map<uint64_t, uint32_t> m_positions;
    std::unordered_map<std::string, uint32_t> m_names;
};

// What the check keeps of a glTF document: the nodes with the ids of their children, the
// declared data and the number of mesh primitives (each becomes a mesh).
struct GltfDocument
{
    GltfTable<std::vector<GltfId>> nodes;
    GltfTable<GltfAccessor> accessors;
    GltfTable<GltfView> views;
    GltfTable<GltfBuffer> buffers;
    uint64_t primitives = 0;
};

Reason setField(Field& field, const Scalar& value)
{
    if (field)
        return std::string("a member is given twice");
    field = value;
    return std::nullopt;
}

// The id a reference names: a number (an index) or a string (a name of its digits, or an id of
// the first version); any other value names "?".
void idOf(const Scalar& value, GltfId& id)
{
    if (value.isString)
        setName(id, value.text);
    else if (value.isNumber && value.number >= 0 && std::floor(value.number) == value.number &&
             value.number < kMaxByteCount)
        setPosition(id, static_cast<uint64_t>(value.number));
    else
        setName(id, "?");
}

// The slot in `table` of the entry a member names; nothing when the member is absent or names
// no entry.
template <typename Entry>
std::optional<uint32_t> slotNamed(const GltfTable<Entry>& table, const Field& field)
{
    if (!field)
        return std::nullopt;
    GltfId id;
    idOf(*field, id);
    return table.SlotOf(id);
}

// A whole non-negative number within the byte range; `fallback` when the member is absent.
std::optional<uint64_t> countOf(const Field& field, uint64_t fallback)
{
    if (!field)
        return fallback;
    if (!field->isNumber || field->number < 0 || field->number > kMaxByteCount ||
        std::floor(field->number) != field->number)
        return std::nullopt;
    return static_cast<uint64_t>(field->number);
}

// Walks a JSON document without recursion, keeping the members the check needs.
class GltfWalker
{
public:
    GltfWalker(const char* bytes, std::size_t size, GltfDocument& document)
        : m_at(bytes), m_end(bytes + size), m_document(document)
    {
    }

    Reason Walk()
    {
        Want want = Want::Value;
        for (;;)
        {
            skipSpace();
            if (m_at == m_end)
                return m_done ? Reason() : Reason("the document ends early");
            if (m_done)
                return std::string("the document goes on after its end");
            const char c = *m_at;
            if (want == Want::KeyOrEnd || want == Want::ValueOrEnd)
            {
                const char end = want == Want::KeyOrEnd ? '}' : ']';
                if (c == end)
                {
                    ++m_at;
                    pop();
                    want = valueDone();
                    continue;
                }
                if (want == Want::KeyOrEnd)
                {
                    if (c != '"')
                        return std::string("a member without a name");
                    ++m_at;
                    if (!readKey())
                        return std::string("a string does not end");
                    skipSpace();
                    if (m_at == m_end || *m_at != ':')
                        return std::string("a member without a value");
                    ++m_at;
                    want = Want::Value;
                    continue;
                }
                want = Want::Value;
            }
            if (want == Want::CommaOrEnd)
            {
                Frame& top = m_stack.back();
                ++m_at;
                if (c == ',')
                {
                    if (top.object)
                        want = Want::KeyOrEnd;
                    else
                    {
                        ++top.index;
                        if (m_stack.size() == kIdDepth)
                        {
                            setPosition(m_id, top.index);
                            m_accessor = nullptr;
                        }
                        want = Want::Value;
                    }
                }
                else if (c == (top.object ? '}' : ']'))
                {
                    pop();
                    want = valueDone();
                }
                else
                    return std::string("a value is followed by something else");
                continue;
            }
            // A value.
            if (c == '{' || c == '[')
            {
                ++m_at;
                if (m_stack.size() >= ModelBounds::kMaxDocumentNesting)
                    return std::string("the document nests too deep");
                if (c == '{')
                    containerStarts();
                m_stack.push_back({c == '{', Name::Other, 0});
                if (m_stack.size() == kIdDepth)
                {
                    if (c == '{')
                        setName(m_id, "");
                    else
                        setPosition(m_id, 0);
                    m_accessor = nullptr;
                }
                want = c == '{' ? Want::KeyOrEnd : Want::ValueOrEnd;
                if (c == '[' && m_stack.size() != kIdDepth && !keepsScalars())
                {
                    if (Reason reason = skipNumbers(want))
                        return reason;
                }
                continue;
            }
            m_value.isString = false;
            m_value.isNumber = false;
            m_value.number = 0;
            m_value.text.clear();
            m_numberPending = false;
            if (c == '"')
            {
                ++m_at;
                m_value.isString = true;
                if (!readString(m_value.text, m_stack.size() <= kKeptDepth))
                    return std::string("a string does not end");
            }
            else if (c == '-' || (c >= '0' && c <= '9'))
            {
                const char* start = m_at;
                m_value.isNumber = true;
                if (skipNumber())
                {
                    // Always a finite number: read only where a member keeps it.
                    m_numberPending = true;
                    m_numberStart = start;
                }
                else if (Reason reason = readNumber(start))
                    return reason;
            }
            else if (!skipLiteral("true") && !skipLiteral("false") && !skipLiteral("null"))
                return std::string("not a JSON document");
            if (Reason reason = scalar())
                return reason;
            want = valueDone();
        }
    }

private:
    enum class Want
    {
        Value,
        KeyOrEnd,
        ValueOrEnd,
        CommaOrEnd
    };

    // The member names the check looks for; every other name, and every array index, is
    // Other.
    enum class Name
    {
        Other,
        Nodes,
        Meshes,
        Accessors,
        BufferViews,
        Buffers,
        Children,
        Primitives,
        Sparse,
        Count,
        BufferView,
        ByteOffset,
        ComponentType,
        Type,
        ByteStride,
        Indices,
        Values,
        Buffer,
        ByteLength,
        Uri
    };

    struct Frame
    {
        bool object;
        Name name; // the member the walk is in
        uint64_t index;
    };

    // Names deeper than this are not looked at.
    static constexpr std::size_t kNamedDepth = 5;
    // Strings deeper than this are not kept.
    static constexpr std::size_t kKeptDepth = 6;
    // The container whose member names or indexes are the ids of nodes, accessors, views and
    // buffers.
    static constexpr std::size_t kIdDepth = 2;

    static Name nameOf(std::string_view text)
    {
        // By length first: most names are none of these.
        static constexpr std::pair<std::string_view, Name> kNames[] = {
            {"uri", Name::Uri},
            {"type", Name::Type},
            {"nodes", Name::Nodes},
            {"count", Name::Count},
            {"meshes", Name::Meshes},
            {"sparse", Name::Sparse},
            {"values", Name::Values},
            {"buffer", Name::Buffer},
            {"buffers", Name::Buffers},
            {"indices", Name::Indices},
            {"children", Name::Children},
            {"accessors", Name::Accessors},
            {"primitives", Name::Primitives},
            {"bufferView", Name::BufferView},
            {"byteOffset", Name::ByteOffset},
            {"byteStride", Name::ByteStride},
            {"byteLength", Name::ByteLength},
            {"bufferViews", Name::BufferViews},
            {"componentType", Name::ComponentType}};
        for (const auto& [name, value] : kNames)
        {
            if (name.size() > text.size())
                break;
            if (name.size() == text.size() && name[0] == text[0] && name == text)
                return value;
        }
        return Name::Other;
    }

    static bool isNumberCharacter(char c)
    {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Moves past a number's characters. True when they are a minus, digits, and a point with
    // more digits, short enough that the number cannot overflow or vanish: a number the full
    // reading takes whole and finds finite.
    bool skipNumber()
    {
        const char* const start = m_at;
        const char* at = m_at;
        if (*at == '-')
            ++at;
        const char* digits = at;
        while (at != m_end && isDigit(*at))
            ++at;
        bool plain = at != digits;
        if (plain && at != m_end && *at == '.')
        {
            digits = ++at;
            while (at != m_end && isDigit(*at))
                ++at;
            plain = at != digits;
        }
        // An exponent, a sign or a point more leaves a number to read in full.
        while (at != m_end && isNumberCharacter(*at))
        {
            plain = false;
            ++at;
        }
        m_at = at;
        return plain && at - start <= 32;
    }

    // Reads the number from `start` to the walk's place into the value.
    Reason readNumber(const char* start)
    {
        // The text starts with a digit or a minus and holds no letter but an exponent's, so it
        // is a plain decimal number or malformed.
        const auto [stop, error] = std::from_chars(start, m_at, m_value.number);
        if (stop != m_at || error != std::errc())
            return std::string("a malformed number");
        if (!std::isfinite(m_value.number))
            return std::string("a number out of range");
        return std::nullopt;
    }

    // The value as a member keeps it, its number read.
    const Scalar& value()
    {
        if (m_numberPending)
        {
            std::from_chars(m_numberStart, m_at, m_value.number);
            m_numberPending = false;
        }
        return m_value;
    }

    // Whether scalar() keeps anything of the scalars in the array the walk has just entered,
    // other than the accessor they are in: it mirrors scalar(), where an array's own member
    // names nothing.
    bool keepsScalars() const
    {
        const std::size_t depth = m_stack.size();
        if (depth < 3 || depth > 5 || !m_stack[0].object)
            return false;
        const Name section = m_stack[0].name;
        if (depth == 4 && section == Name::Nodes && m_stack[2].name == Name::Children)
            return true;
        return depth == 3 && (section == Name::BufferViews || section == Name::Buffers);
    }

    // Whether a scalar in the array the walk has just entered makes its accessor, as scalar()
    // does.
    bool makesAccessor() const
    {
        const std::size_t depth = m_stack.size();
        return depth >= 3 && depth <= 5 && m_stack[0].object && m_stack[0].name == Name::Accessors;
    }

    // Moves past the numbers an array just opened starts with, when nothing keeps them (most
    // of a document: placements, extremes, colours), in a loop of its own. Stops at the array's
    // end or at anything else, `want` telling the walk what it wants there.
    Reason skipNumbers(Want& want)
    {
        bool makeAccessor = makesAccessor();
        for (;;)
        {
            skipSpace();
            if (m_at == m_end || (*m_at != '-' && !isDigit(*m_at)))
                return std::nullopt;
            if (makeAccessor)
            {
                accessor();
                makeAccessor = false;
            }
            const char* const start = m_at;
            if (!skipNumber())
            {
                if (Reason reason = readNumber(start))
                    return reason;
            }
            want = Want::CommaOrEnd;
            skipSpace();
            if (m_at == m_end)
                return std::nullopt;
            if (*m_at == ',')
            {
                ++m_at;
                ++m_stack.back().index;
                want = Want::Value;
                continue;
            }
            if (*m_at == ']')
            {
                ++m_at;
                pop();
                want = valueDone();
            }
            return std::nullopt;
        }
    }

    void skipSpace()
    {
        // Binary chunks may be padded with zeros.
        const char* at = m_at;
        while (at != m_end &&
               (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\0'))
            ++at;
        m_at = at;
    }

    bool skipLiteral(const char* literal)
    {
        const std::size_t length = std::strlen(literal);
        if (static_cast<std::size_t>(m_end - m_at) < length ||
            std::memcmp(m_at, literal, length) != 0)
            return false;
        m_at += length;
        return true;
    }

    // A member's name: its id in the container of ids, else what it names when near the top.
    bool readKey()
    {
        const std::size_t depth = m_stack.size();
        if (!readString(m_key, depth <= kNamedDepth))
            return false;
        if (depth == kIdDepth)
        {
            setName(m_id, m_key);
            m_accessor = nullptr;
        }
        m_stack.back().name = depth <= kNamedDepth ? nameOf(m_key) : Name::Other;
        return true;
    }

    // Reads the rest of a string (after its quote) into `text` with its escapes decoded as the
    // importer decodes them, or past it when it is not kept.
    bool readString(std::string& text, bool keep)
    {
        text.clear();
        while (m_at != m_end)
        {
            // Plain characters up to the next quote or escape are taken at once.
            const char* plain = m_at;
            const char* at = m_at;
            while (at != m_end && *at != '"' && *at != '\\')
                ++at;
            m_at = at;
            if (keep)
                text.append(plain, m_at);
            if (m_at == m_end)
                return false;
            if (*m_at++ == '"')
                return true;
            if (m_at == m_end)
                return false;
            const char e = *m_at++;
            if (e != 'u')
            {
                if (keep)
                    text += e == 'n'   ? '\n'
                            : e == 't' ? '\t'
                            : e == 'r' ? '\r'
                            : e == 'b' ? '\b'
                            : e == 'f' ? '\f'
                                       : e;
                continue;
            }
            if (m_end - m_at < 4)
                return false;
            const unsigned long code =
                std::strtoul(std::string(m_at, m_at + 4).c_str(), nullptr, 16);
            m_at += 4;
            if (!keep)
                continue;
            if (code < 0x80)
                text += static_cast<char>(code);
            else if (code < 0x800)
            {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
            else
            {
                text += static_cast<char>(0xE0 | (code >> 12));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        return false;
    }

    // What follows a whole value: the end of the document, or a comma or the end of the
    // container around it.
    Want valueDone()
    {
        m_done = m_stack.empty();
        return Want::CommaOrEnd;
    }

    void pop()
    {
        m_stack.pop_back();
        if (m_stack.size() < kIdDepth)
            m_accessor = nullptr;
    }

    bool at(std::size_t depth, Name section, Name member = Name::Other) const
    {
        return m_stack.size() == depth && m_stack[0].name == section &&
               (member == Name::Other || m_stack[2].name == member);
    }

    // The accessor the walk is inside, found once for all of its numbers (its extremes are
    // many).
    GltfAccessor& accessor()
    {
        if (!m_accessor)
            m_accessor = &m_document.accessors[m_id];
        return *m_accessor;
    }

    void containerStarts()
    {
        if (at(2, Name::Nodes))
            m_document.nodes[m_id];
        else if (at(4, Name::Meshes, Name::Primitives))
            ++m_document.primitives;
        else if (at(3, Name::Accessors, Name::Sparse))
            accessor().sparse = true;
    }

    Reason keep(Field* field) { return field ? setField(*field, value()) : std::nullopt; }

    Reason scalar()
    {
        const std::size_t depth = m_stack.size();
        if (depth < 3 || depth > 5 || !m_stack[0].object)
            return std::nullopt;
        const Name section = m_stack[0].name;
        const Name member = m_stack[2].name;
        if (depth == 4 && section == Name::Nodes && member == Name::Children)
        {
            GltfId child;
            idOf(value(), child);
            m_document.nodes[m_id].push_back(std::move(child));
            return std::nullopt;
        }
        if (section == Name::Accessors)
        {
            GltfAccessor& a = accessor();
            if (depth == 3)
                return keep(member == Name::Count           ? &a.count
                            : member == Name::BufferView    ? &a.bufferView
                            : member == Name::ByteOffset    ? &a.byteOffset
                            : member == Name::ComponentType ? &a.componentType
                            : member == Name::Type          ? &a.type
                            : member == Name::ByteStride    ? &a.byteStride
                                                            : nullptr);
            if (member != Name::Sparse)
                return std::nullopt;
            GltfSparse& s = a.sparseData;
            const Name part = m_stack[3].name;
            if (depth == 4 && part == Name::Count)
                return keep(&s.count);
            if (depth != 5)
                return std::nullopt;
            const Name field = m_stack[4].name;
            if (part == Name::Indices)
                return keep(field == Name::BufferView      ? &s.indicesView
                            : field == Name::ByteOffset    ? &s.indicesOffset
                            : field == Name::ComponentType ? &s.indicesType
                                                           : nullptr);
            if (part == Name::Values)
                return keep(field == Name::BufferView   ? &s.valuesView
                            : field == Name::ByteOffset ? &s.valuesOffset
                                                        : nullptr);
            return std::nullopt;
        }
        if (depth != 3)
            return std::nullopt;
        if (section == Name::BufferViews)
        {
            GltfView& v = m_document.views[m_id];
            return keep(member == Name::Buffer       ? &v.buffer
                        : member == Name::ByteOffset ? &v.byteOffset
                        : member == Name::ByteLength ? &v.byteLength
                        : member == Name::ByteStride ? &v.byteStride
                                                     : nullptr);
        }
        if (section == Name::Buffers)
        {
            GltfBuffer& b = m_document.buffers[m_id];
            return keep(member == Name::ByteLength ? &b.byteLength
                        : member == Name::Uri      ? &b.uri
                                                   : nullptr);
        }
        return std::nullopt;
    }

    const char* m_at;
    const char* m_end;
    GltfDocument& m_document;
    std::vector<Frame> m_stack;
    bool m_done = false;
    // The value just read; a short decimal number is read only when it is kept.
    Scalar m_value;
    bool m_numberPending = false;
    const char* m_numberStart = nullptr;
    std::string m_key;
    // The id of the node, accessor, view or buffer the walk is inside.
    GltfId m_id;
    GltfAccessor* m_accessor = nullptr;
};

uint64_t componentBytes(uint64_t type)
{
    switch (type)
    {
    case 5120: // byte
    case 5121: // unsigned byte
        return 1;
    case 5122: // short
    case 5123: // unsigned short
        return 2;
    case 5125: // unsigned int
    case 5126: // float
        return 4;
    default:
        return 0;
    }
}

uint64_t componentsOf(const std::string& type)
{
    static const std::pair<const char*, uint64_t> kTypes[] = {{"SCALAR", 1},
                                                              {"VEC2", 2},
                                                              {"VEC3", 3},
                                                              {"VEC4", 4},
                                                              {"MAT2", 4},
                                                              {"MAT3", 9},
                                                              {"MAT4", 16}};
    for (const auto& [name, components] : kTypes)
    {
        if (type == name)
            return components;
    }
    return 0;
}

// The bytes the data of a buffer has: the binary chunk for the buffer without an address, the
// decoded length of a "data:" address, else the size of the companion file it names.
uint64_t availableBytes(const GltfId& id,
                        const GltfBuffer& buffer,
                        std::optional<uint64_t> body,
                        ModelFolderIOSystem& files)
{
    const bool binary = id.named && id.name == "binary_glTF";
    if (!buffer.uri || !buffer.uri->isString || (body && binary))
        return body && ((!id.named && id.position == 0) || binary) ? *body : 0;
    const std::string& uri = buffer.uri->text;
    if (uri.size() >= 5 && ::strncasecmp(uri.c_str(), "data:", 5) == 0)
    {
        const std::size_t comma = uri.find(',');
        if (comma == std::string::npos)
            return 0;
        const uint64_t payload = uri.size() - comma - 1;
        const bool base64 = uri.rfind(";base64", comma) != std::string::npos;
        return base64 ? payload / 4 * 3 + 3 : payload;
    }
    return files.SizeOf(uri).value_or(0);
}

// The children of each node by the node's slot: the nodes below it, and those it places again by
// reference.
using FlatGraph = std::vector<std::vector<uint32_t>>;

// The longest chain of children below any node must stay within the depth, and the nodes the
// importer makes of a node with everything below it (each reference a copy) within the count; a
// node that is its own descendant is refused.
Reason checkNodeGraph(const FlatGraph& graph)
{
    if (graph.size() > ModelBounds::kMaxNodes)
        return std::string("it has too many nodes");
    enum class State
    {
        New,
        Open,
        Done
    };
    struct Visit
    {
        State state = State::New;
        int height = 0;     // nodes on the longest chain down from the node
        uint64_t nodes = 0; // nodes made of it, up to one past the bound
    };
    std::vector<Visit> visits(graph.size());
    std::vector<std::pair<uint32_t, std::size_t>> stack;
    for (uint32_t root = 0; root < graph.size(); ++root)
    {
        if (visits[root].state == State::Done)
            continue;
        // Depth-first, children before their parent, on a stack of (node, next child).
        stack.assign(1, {root, 0});
        visits[root].state = State::Open;
        while (!stack.empty())
        {
            auto& [node, next] = stack.back();
            const std::vector<uint32_t>& children = graph[node];
            if (next < children.size())
            {
                const uint32_t child = children[next++];
                Visit& visit = visits[child];
                if (visit.state == State::Open)
                    return std::string("a node is its own descendant");
                if (visit.state == State::New)
                {
                    visit.state = State::Open;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            Visit done{State::Done, 1, 1};
            for (const uint32_t child : children)
            {
                done.height = std::max(done.height, visits[child].height + 1);
                done.nodes = std::min(done.nodes + visits[child].nodes, ModelBounds::kMaxNodes + 1);
            }
            if (done.height > ModelBounds::kMaxNodeDepth)
                return std::string("its nodes nest too deep");
            if (done.nodes > ModelBounds::kMaxNodes)
                return std::string("it has too many nodes");
            visits[node] = done;
            stack.pop_back();
        }
    }
    return std::nullopt;
}

// The glTF nodes as a graph, children that name no node left out.
FlatGraph flatGraph(const GltfTable<std::vector<GltfId>>& nodes)
{
    FlatGraph graph(nodes.Size());
    for (uint32_t slot = 0; slot < graph.size(); ++slot)
    {
        for (const GltfId& child : nodes.At(slot))
        {
            if (const std::optional<uint32_t> found = nodes.SlotOf(child))
                graph[slot].push_back(*found);
        }
    }
    return graph;
}

// The nodes by id as a graph, children that name no node left out, in the order of `nodes`.
FlatGraph flatGraph(const NodeGraph& nodes)
{
    std::unordered_map<std::string_view, uint32_t> slots;
    for (const auto& [id, children] : nodes)
        slots.emplace(id, static_cast<uint32_t>(slots.size()));
    FlatGraph graph(nodes.size());
    for (const auto& [id, children] : nodes)
    {
        std::vector<uint32_t>& flat = graph[slots.find(id)->second];
        for (const std::string& child : children)
        {
            const auto found = slots.find(child);
            if (found != slots.end())
                flat.push_back(found->second);
        }
    }
    return graph;
}

// Whether `count` elements of `elementBytes`, `stride` apart from `offset`, lie in the view.
Reason checkInView(const GltfDocument& document,
                   const std::vector<uint64_t>& viewBytes,
                   const Field& viewField,
                   const Field& offsetField,
                   uint64_t count,
                   uint64_t elementBytes,
                   const Field& accessorStride)
{
    const std::optional<uint32_t> view = slotNamed(document.views, viewField);
    if (!view)
        return std::string("an accessor names no buffer view");
    const GltfView& v = document.views.At(*view);
    const std::optional<uint64_t> offset = countOf(offsetField, 0);
    const std::optional<uint64_t> stride =
        countOf(accessorStride ? accessorStride : v.byteStride, 0);
    if (!offset || !stride || *stride > kMaxStride)
        return std::string("an accessor has a malformed offset or stride");
    const uint64_t step = std::max(*stride, elementBytes);
    if (count > 0 && *offset + (count - 1) * step + elementBytes > viewBytes[*view])
        return std::string("an accessor reaches past its buffer view");
    return std::nullopt;
}

Reason
checkData(const GltfDocument& document, std::optional<uint64_t> body, ModelFolderIOSystem& files)
{
    // Every buffer is checked before the views, and every view before the accessors, so that
    // each finds the sizes of all it names.
    std::vector<uint64_t> bufferBytes(document.buffers.Size());
    for (const uint32_t slot : document.buffers.InIdOrder())
    {
        const GltfBuffer& buffer = document.buffers.At(slot);
        const uint64_t available = availableBytes(document.buffers.IdAt(slot), buffer, body, files);
        const std::optional<uint64_t> declared = countOf(buffer.byteLength, available);
        if (!declared || *declared > available)
            return std::string("a buffer declares more bytes than it holds");
        bufferBytes[slot] = *declared;
    }
    std::vector<uint64_t> viewBytes(document.views.Size());
    for (const uint32_t slot : document.views.InIdOrder())
    {
        const GltfView& view = document.views.At(slot);
        const std::optional<uint32_t> buffer = slotNamed(document.buffers, view.buffer);
        const std::optional<uint64_t> offset = countOf(view.byteOffset, 0);
        const std::optional<uint64_t> length = countOf(view.byteLength, UINT64_MAX);
        if (!buffer || !offset || !length || *length == UINT64_MAX ||
            *offset + *length > bufferBytes[*buffer])
            return std::string("a buffer view reaches past its buffer");
        viewBytes[slot] = *length;
    }
    for (const uint32_t slot : document.accessors.InIdOrder())
    {
        const GltfAccessor& accessor = document.accessors.At(slot);
        const std::optional<uint64_t> count = countOf(accessor.count, UINT64_MAX);
        if (!count || *count == UINT64_MAX)
            return std::string("an accessor has no count");
        const std::optional<uint64_t> type = countOf(accessor.componentType, 0);
        const uint64_t components =
            accessor.type && accessor.type->isString ? componentsOf(accessor.type->text) : 0;
        const uint64_t elementBytes = type ? componentBytes(*type) * components : 0;
        if (elementBytes == 0)
            return std::string("an accessor has an unknown element type");
        if (*count > 3 * ModelBounds::kMaxFaces)
            return std::string("an accessor declares more elements than a model may hold");
        if (accessor.bufferView)
        {
            if (Reason reason = checkInView(document,
                                            viewBytes,
                                            accessor.bufferView,
                                            accessor.byteOffset,
                                            *count,
                                            elementBytes,
                                            accessor.byteStride))
                return reason;
        }
        else if (*count * elementBytes > kMaxZeroFilledBytes)
            return std::string("an accessor without data declares too many elements");
        if (!accessor.sparse)
            continue;
        const GltfSparse& s = accessor.sparseData;
        const std::optional<uint64_t> sparseCount = countOf(s.count, UINT64_MAX);
        const std::optional<uint64_t> indexType = countOf(s.indicesType, 0);
        if (!sparseCount || *sparseCount > *count || !indexType || componentBytes(*indexType) == 0)
            return std::string("a sparse accessor is malformed");
        if (Reason reason = checkInView(document,
                                        viewBytes,
                                        s.indicesView,
                                        s.indicesOffset,
                                        *sparseCount,
                                        componentBytes(*indexType),
                                        Field()))
            return reason;
        if (Reason reason = checkInView(document,
                                        viewBytes,
                                        s.valuesView,
                                        s.valuesOffset,
                                        *sparseCount,
                                        elementBytes,
                                        Field()))
            return reason;
    }
    return std::nullopt;
}

uint32_t littleEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// ---- 3DS ----

uint16_t littleEndian16(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// ---- XML ----

bool isNamed(const pugi::xml_node& element, const char* name)
{
    return std::strcmp(element.name(), name) == 0;
}

bool isPrimitiveList(const pugi::xml_node& element)
{
    static const char* const kLists[] = {
        "triangles", "polylist", "polygons", "lines", "linestrips", "tristrips", "trifans"};
    for (const char* list : kLists)
    {
        if (isNamed(element, list))
            return true;
    }
    return false;
}
} // namespace

uint64_t ModelBounds::GltfHeadBytes(const char* head, std::size_t headSize, uint64_t size)
{
    if (headSize < kGltfHeaderBytes || std::memcmp(head, "glTF", 4) != 0)
        return size;
    return std::min<uint64_t>(size, kGltfHeaderBytes + littleEndian32(head + 12) + 8);
}

std::optional<std::string> ModelBounds::CheckGltf(const char* bytes,
                                                  std::size_t headSize,
                                                  uint64_t size,
                                                  ModelFolderIOSystem& files)
{
    if (headSize < GltfHeadBytes(bytes, headSize, size))
        return std::string("it is not read far enough to be checked");
    const char* json = bytes;
    std::size_t jsonSize = headSize;
    std::optional<uint64_t> body;
    // Binary glTF: a header of magic, version and length, then the document and the binary
    // chunk (version 2), or the document's length and format then the body (version 1).
    if (size >= 4 && std::memcmp(bytes, "glTF", 4) == 0)
    {
        if (size < kGltfHeaderBytes)
            return std::string("the binary header is cut short");
        const uint32_t version = littleEndian32(bytes + 4);
        const uint64_t length = std::min<uint64_t>(littleEndian32(bytes + 8), size);
        const uint64_t content = littleEndian32(bytes + 12);
        if ((version != 1 && version != 2) || 20 + content > length)
            return std::string("the binary header is malformed");
        json = bytes + 20;
        jsonSize = content;
        const uint64_t rest = length - 20 - content;
        if (version == 1)
            body = rest;
        else if (rest >= 8)
            body = std::min<uint64_t>(littleEndian32(bytes + 20 + content), rest - 8);
    }
    GltfDocument document;
    if (Reason reason = GltfWalker(json, jsonSize, document).Walk())
        return reason;
    if (document.primitives > kMaxMeshes)
        return std::string("it has too many meshes");
    if (Reason reason = checkNodeGraph(flatGraph(document.nodes)))
        return reason;
    return checkData(document, body, files);
}

std::optional<std::string> ModelBounds::Check3ds(const char* bytes, std::size_t size)
{
    // The chunks that hold objects and keyframes are walked; every other chunk is skipped.
    constexpr uint16_t kMain = 0x4D4D, kEditor = 0x3D3D, kObject = 0x4000, kKeyframes = 0xB000;
    uint64_t objects = 0;
    uint64_t tracks = 0;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, size}}; // chunk range, parent
    std::vector<uint16_t> parents{0};
    while (!stack.empty())
    {
        auto& [at, end] = stack.back();
        if (end - at < 6)
        {
            stack.pop_back();
            parents.pop_back();
            continue;
        }
        const uint16_t id = littleEndian16(bytes + at);
        const uint64_t length = littleEndian32(bytes + at + 2);
        const std::size_t start = at;
        if (length < 6 || length > end - at)
            return std::string("a chunk reaches past its parent");
        at += length;
        const uint16_t parent = parents.back();
        if (parent == kEditor && id == kObject && ++objects > kMaxMeshes)
            return std::string("it has too many objects");
        if (parent == kKeyframes && id >= 0xB001 && id <= 0xB007 && ++tracks > kMaxTrackNodes)
            return std::string("it has too many keyframe nodes");
        if ((parent == 0 && id == kMain) ||
            (parent == kMain && (id == kEditor || id == kKeyframes)))
        {
            stack.emplace_back(start + 6, start + length);
            parents.push_back(id);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ModelBounds::CheckXml(const char* bytes, std::size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer(bytes, size, pugi::parse_default))
        return std::string("the document is no XML");
    // The nodes, each by its id (or a name of its own when it has none), with the nodes nested
    // in it and those it places by reference ("#id").
    NodeGraph nodes;
    uint64_t unnamed = 0;
    // Element, its depth, the node around it.
    std::vector<std::tuple<pugi::xml_node, int, std::string>> stack{
        {document.document_element(), 1, std::string()}};
    while (!stack.empty())
    {
        auto [element, depth, around] = stack.back();
        stack.pop_back();
        if (depth > kMaxDocumentNesting)
            return std::string("the document nests too deep");
        if (isNamed(element, "node"))
        {
            const char* id = element.attribute("id").value();
            std::string key = *id ? id : std::string("\x01") + std::to_string(++unnamed);
            nodes[key];
            if (!around.empty())
                nodes[around].push_back(key);
            around = std::move(key);
        }
        else if (isNamed(element, "instance_node") && !around.empty())
        {
            const char* url = element.attribute("url").value();
            nodes[around].push_back(*url == '#' ? url + 1 : url);
        }
        // A declared count asks for at least as many values in the document.
        if (const pugi::xml_attribute count = element.attribute("count"))
        {
            const unsigned long long declared = count.as_ullong();
            if (declared > size || (isPrimitiveList(element) && declared > kMaxFaces))
                return std::string("a count is larger than the document can hold");
        }
        if (const pugi::xml_attribute stride = element.attribute("stride"))
        {
            if (stride.as_ullong() > kMaxStride)
                return std::string("a stride is too large");
        }
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        {
            if (child.type() == pugi::node_element)
                stack.emplace_back(child, depth + 1, around);
        }
    }
    return checkNodeGraph(flatGraph(nodes));
}

std::optional<std::string> ModelBounds::CheckScene(const aiScene& scene)
{
    if (scene.mNumMeshes > kMaxMeshes)
        return std::string("it has too many meshes");
    uint64_t vertices = 0;
    uint64_t faces = 0;
    for (unsigned int i = 0; i < scene.mNumMeshes; ++i)
    {
        const aiMesh* mesh = scene.mMeshes ? scene.mMeshes[i] : nullptr;
        if (!mesh)
            return std::string("a mesh is missing");
        vertices += mesh->mNumVertices;
        faces += mesh->mNumFaces;
    }
    if (vertices > kMaxVertices)
        return std::string("it has too many vertices");
    if (faces > kMaxFaces)
        return std::string("it has too many faces");
    uint64_t nodes = 0;
    std::vector<std::pair<const aiNode*, int>> stack;
    if (scene.mRootNode)
        stack.emplace_back(scene.mRootNode, 1);
    while (!stack.empty())
    {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (++nodes > kMaxNodes)
            return std::string("it has too many nodes");
        if (depth > kMaxNodeDepth)
            return std::string("its nodes nest too deep");
        if (node->mNumChildren > 0 && !node->mChildren)
            return std::string("a node's children are missing");
        for (unsigned int i = 0; i < node->mNumChildren; ++i)
        {
            if (!node->mChildren[i])
                return std::string("a node is missing");
            stack.emplace_back(node->mChildren[i], depth + 1);
        }
    }
    return std::nullopt;
}

} // namespace QZR

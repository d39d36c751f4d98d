/*
 * Converts the value a variant holds to bool, integer, double, string, scripting object, page
 * object, list or map, names its type, and compares two variants. Text converts to a number only
 * when the whole of it, after trimming blanks and one leading '+', parses with std::from_chars.
 * Other failed conversions end in throwCannotConvert, so each bad_variant_cast message carries
 * typeName and, for strings, the text. toList and toMap also accept a page object and read it
 * property by property through the JSObject calls.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <firebreath/JSObject.h>
#include <firebreath/variant.h>
#include <optional>
#include <string_view>

namespace FB
{

namespace
{

// Only space, tab, newline and carriage return count as blanks, so " 1\n" parses but a form feed
// does not.
std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

// Parses the whole text as a decimal number; nullopt when it is not one.
std::optional<double> parseNumber(std::string_view text)
{
    // Trimming and dropping '+' are needed because from_chars rejects leading blanks and a plus
    // sign; a lone "+" is empty afterwards and yields nullopt.
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A prefix that parses is not enough: "12px" stops at 'p', end falls short, and the result is
    // nullopt.
    if (error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3.7" fails here because parsing stops at '.', so toInt64 falls back to parseNumber and
    // truncates to 3.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The lengths are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(),
                      a.end(),
                      b.begin(),
                      [](char x, char y)
                      {
                          // The cast to unsigned char keeps std::tolower defined for bytes above
                          // 127.
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

// A double as JavaScript prints it for integral and ordinary values: "3", "0.5", "1e+21".
std::string formatDouble(double value)
{
    if (std::isnan(value))
    {
        return "NaN";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    std::array<char, 32> buffer{};
    // With no format argument to_chars gives the shortest text that reads back to the same value,
    // e.g. 0.5 as "0.5" and 1e21 as "1e+21".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::int64_t truncateToInt64(double value, const variant& from)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // The check uses half-open bounds, so -2^63 is accepted and 2^63 is rejected. For example,
    // -3.9 gives -3, while 1e19 and NaN throw.
    if (!std::isfinite(value) || value >= limit || value < -limit)
    {
        throw bad_variant_cast(std::string("cannot convert ") + from.typeName() + " " +
                               formatDouble(value) + " to an integer");
    }
    return static_cast<std::int64_t>(std::trunc(value));
}

} // namespace

const char* variant::typeName() const
{
    static constexpr std::array<const char*, 11> names = {"empty",
                                                          "null",
                                                          "bool",
                                                          "int",
                                                          "int64",
                                                          "double",
                                                          "string",
                                                          "JSAPI",
                                                          "JSObject",
                                                          "list",
                                                          "map"};
    // The index of the held alternative selects the name, so the 11 entries follow the order of
    // the alternatives: index 0 is "empty" and the last is "map".
    return names[m_value.index()];
}

void variant::throwCannotConvert(const char* target) const
{
    std::string message = std::string("cannot convert ") + typeName();
    if (const auto* text = std::get_if<std::string>(&m_value))
    {
        // For a string the text is quoted, e.g. 'cannot convert string "abc" to double'.
        message += " \"" + *text + "\"";
    }
    throw bad_variant_cast(message + " to " + target);
}

bool variant::toBool() const
{
    switch (type())
    {
    case Type::Empty:
    case Type::Null:
        // Empty and null read as false, while the scripting objects, page objects, lists and maps
        // fall to the throw.
        return false;
    case Type::Bool:
        return std::get<bool>(m_value);
    case Type::Int:
        return std::get<int>(m_value) != 0;
    case Type::Int64:
        return std::get<std::int64_t>(m_value) != 0;
    case Type::Double:
        return std::get<double>(m_value) != 0.0;
    case Type::String:
    {
        const std::string_view text = trimmed(std::get<std::string>(m_value));
        // Case is ignored for the words but not for the digits: " TRUE " and "1" are true, but
        // "2", "yes" and "" throw.
        if (equalsIgnoringCase(text, "true") || text == "1")
        {
            return true;
        }
        if (equalsIgnoringCase(text, "false") || text == "0")
        {
            return false;
        }
        break;
    }
    default:
        break;
    }
    throwCannotConvert("bool");
}

std::int64_t variant::toInt64() const
{
    switch (type())
    {
    case Type::Bool:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Int:
        return std::get<int>(m_value);
    case Type::Int64:
        return std::get<std::int64_t>(m_value);
    case Type::Double:
        // A double is truncated toward zero and throws when it is not finite or lies outside the
        // int64 range.
        return truncateToInt64(std::get<double>(m_value), *this);
    case Type::String:
    {
        const std::string& text = std::get<std::string>(m_value);
        // The exact integer parse comes first so that large values such as 9007199254740993 keep
        // every digit, which a double could not hold. Text like "1e3" fails that parse and becomes
        // 1000 through the double.
        if (const auto integer = parseInteger(text))
        {
            return *integer;
        }
        if (const auto number = parseNumber(text))
        {
            return truncateToInt64(*number, *this);
        }
        break;
    }
    default:
        break;
    }
    throwCannotConvert("an integer");
}

double variant::toDouble() const
{
    switch (type())
    {
    case Type::Bool:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Type::Int:
        return std::get<int>(m_value);
    case Type::Int64:
        // Int64 values above 2^53 may round to the nearest double.
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Type::Double:
        return std::get<double>(m_value);
    case Type::String:
        if (const auto number = parseNumber(std::get<std::string>(m_value)))
        {
            return *number;
        }
        break;
    default:
        break;
    }
    throwCannotConvert("double");
}

std::string variant::toString() const
{
    switch (type())
    {
    case Type::Bool:
        return std::get<bool>(m_value) ? "true" : "false";
    case Type::Int:
        return std::to_string(std::get<int>(m_value));
    case Type::Int64:
        return std::to_string(std::get<std::int64_t>(m_value));
    case Type::Double:
        return formatDouble(std::get<double>(m_value));
    case Type::String:
        return std::get<std::string>(m_value);
    default:
        break;
    }
    throwCannotConvert("string");
}

JSAPIPtr variant::toJSAPI() const
{
    switch (type())
    {
    case Type::Empty:
    case Type::Null:
        // Empty and null give an empty pointer instead of throwing; every other type that is not a
        // scripting object throws.
        return JSAPIPtr();
    case Type::JSAPI:
        return std::get<JSAPIPtr>(m_value);
    default:
        break;
    }
    throwCannotConvert("a scripting object");
}

JSObjectPtr variant::toJSObject() const
{
    switch (type())
    {
    case Type::Empty:
    case Type::Null:
        return JSObjectPtr();
    case Type::JSObject:
        return std::get<JSObjectPtr>(m_value);
    default:
        break;
    }
    throwCannotConvert("a page object");
}

VariantList variant::toList() const
{
    if (const auto* list = std::get_if<VariantList>(&m_value))
    {
        return *list;
    }
    const auto* object = std::get_if<JSObjectPtr>(&m_value);
    // Only a non-null page object that has a "length" property counts as an array; a page object
    // without one falls to the throw.
    if (object && *object && (*object)->HasProperty("length"))
    {
        // The page states the length; entries are read one by one, so a claimed length costs
        // nothing until its entries are there.
        const variant claimed = (*object)->GetProperty("length");
        const std::int64_t length = claimed.convert_cast<std::int64_t>();
        // A negative length, or one above maxListLength, throws before anything is read.
        if (length < 0 || static_cast<std::uint64_t>(length) > maxListLength)
        {
            throw bad_variant_cast("a page array of length " + claimed.toString() +
                                   ", not from 0 to " + std::to_string(maxListLength));
        }
        VariantList list;
        for (int i = 0; i < static_cast<int>(length); ++i)
        {
            // Each entry is one GetProperty call by index, in order 0 to length-1.
            list.push_back((*object)->GetProperty(i));
        }
        return list;
    }
    throwCannotConvert("a list");
}

VariantMap variant::toMap() const
{
    if (const auto* map = std::get_if<VariantMap>(&m_value))
    {
        return *map;
    }
    const auto* object = std::get_if<JSObjectPtr>(&m_value);
    if (object && *object)
    {
        VariantMap map;
        // When a member name repeats, emplace keeps the first value read.
        for (const std::string& name : (*object)->getMemberNames())
        {
            map.emplace(name, (*object)->GetProperty(name));
        }
        return map;
    }
    throwCannotConvert("a map");
}

bool variant::equals(const variant& other) const
{
    // The held alternatives must match, so an int 1 differs from an int64 1 and from a double 1.0.
    if (m_value.index() != other.m_value.index())
    {
        return false;
    }
    return std::visit(
        [&other](const auto& value)
        {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, FBVoid> || std::is_same_v<T, FBNull>)
            {
                // Two empties are equal, and so are two nulls; the other types are compared with
                // their own ==.
                return true;
            }
            else
            {
                return value == std::get<T>(other.m_value);
            }
        },
        m_value);
}

} // namespace FB

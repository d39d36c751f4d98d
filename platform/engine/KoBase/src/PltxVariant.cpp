/*
 * Holds a value tagged with a type: an integer, a floating number, a string, or null with no
 * value. Numeric constructors fill both the integer and the double, and each To method picks by
 * type: text is parsed, floating types read the double, others the integer.
 */
#include <KoBase/PltxVariant.h>
#include <cmath>
#include <limits>

namespace PLTX
{
namespace
{
bool isFloating(int type)
{
    // Time counts as floating, so it is read and printed from the double.
    return type == PltxVariant::Float || type == PltxVariant::Double || type == PltxVariant::Time;
}

// Doubles out of the integer range clamp; NaN gives 0.
int64_t clampToLong(double value)
{
    if (std::isnan(value))
        return 0;
    // The literal rounds to 2^63 as a double, so this catches every value a cast to int64_t could
    // not hold.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}
} // namespace

PltxVariant::PltxVariant(int type, int64_t value) : m_type(type), m_integer(value)
{
    // Filled too, so a floating type built from an integer reads back the same number.
    m_double = static_cast<double>(value);
}

PltxVariant::PltxVariant(int type, double value) : m_type(type), m_double(value)
{
    // Clamped, so an integer type built from 3.9 reads back 3, and from NaN reads 0.
    m_integer = clampToLong(value);
}

PltxVariant::PltxVariant(const PltxUnicodeString& text) : m_type(String), m_text(text) {}

// Example: a ToLong of 4294967297 gives 1, and 4294967295 gives -1.
int PltxVariant::ToInt() const
{
    // Like a cast of the 64-bit value: the low 32 bits.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(ToLong())));
}

int64_t PltxVariant::ToLong() const
{
    if (m_type == String)
        return m_text.ToLong();
    if (isFloating(m_type))
        return clampToLong(m_double);
    return m_integer;
}

double PltxVariant::ToDouble() const
{
    if (m_type == String)
        return m_text.ToDouble();
    if (isFloating(m_type))
        return m_double;
    return static_cast<double>(m_integer);
}

PltxUnicodeString PltxVariant::ToString() const
{
    if (m_type == String)
        return m_text;
    if (m_type == Null)
        return PltxUnicodeString();
    if (isFloating(m_type))
        return PltxUnicodeString::From(m_double);
    // Other types print their integer in decimal.
    return PltxUnicodeString::From(static_cast<long long>(m_integer));
}

} // namespace PLTX

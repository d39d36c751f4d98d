#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <boost/multiprecision/cpp_int.hpp>

namespace QZR
{
/// A signed integer of any size.
///
/// Texts are read strictly: white space around the number and one sign are allowed, nothing
/// else; a text that is no number, or has more than `MaxDigits` digits, reads as 0 and the
/// reading call answers false (and logs). Nothing throws.
class QZBigInt
{
public:
    /// The longest number text read, in digits; longer texts are refused.
    static constexpr int MaxDigits = 4096;

    QZBigInt() = default;
    QZBigInt(long long value) : m_value(value) {}
    /// The number of a decimal text; 0 when the text is no number (see `FromStrDec`).
    explicit QZBigInt(const PLTX::PltxUnicodeString& decimal) { FromStrDec(decimal); }

    /// Reads a decimal text such as "-1234"; false (value 0) when it is no number.
    bool FromStrDec(const PLTX::PltxUnicodeString& text);
    /// Reads a hexadecimal text, with or without "0x", either case; false (value 0) when it
    /// is no number.
    bool FromStrHex(const PLTX::PltxUnicodeString& text);
    /// Decimal text, "-" in front of a negative number.
    PLTX::PltxUnicodeString ToStrDec() const;
    /// Hexadecimal text in capitals without "0x", "-" in front of a negative number.
    PLTX::PltxUnicodeString ToStrHex() const;

    /// base^exponent mod |modulus|, from 0 to |modulus| - 1 whatever the sign of base; 0 (and
    /// a log record) for a zero modulus or a negative exponent.
    static QZBigInt ModExp(const QZBigInt& base, const QZBigInt& exponent, const QZBigInt& modulus);
    /// This number raised to `exponent` modulo `modulus`, as the static `ModExp`.
    QZBigInt ModExp(const QZBigInt& exponent, const QZBigInt& modulus) const
    {
        return ModExp(*this, exponent, modulus);
    }

    bool IsZero() const { return m_value.is_zero(); }
    bool IsNegative() const { return m_value.sign() < 0; }

    friend bool operator==(const QZBigInt& a, const QZBigInt& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const QZBigInt& a, const QZBigInt& b) { return a.m_value != b.m_value; }
    friend bool operator<(const QZBigInt& a, const QZBigInt& b) { return a.m_value < b.m_value; }

private:
    bool read(const PLTX::PltxUnicodeString& text, bool hex);

    boost::multiprecision::cpp_int m_value;
};

} // namespace QZR

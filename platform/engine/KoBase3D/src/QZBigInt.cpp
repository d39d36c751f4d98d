/*
 * Signed arbitrary-precision integers held in a boost cpp_int, read from and written as decimal or
 * hexadecimal text, with modular exponentiation. FromStrDec and FromStrHex share read, which
 * checks the whole text itself before the library sees it, so bad input is logged and leaves the
 * value 0 with false returned.
 */
#include <KoBase3D/QZBigInt.h>
#include <KoToolkit/QZLogFile.h>
#include <cctype>
#include <exception>
#include <string>

namespace QZR
{
using PLTX::PltxUnicodeString;

namespace
{
bool isDigit(char ch, bool hex)
{
    // Decimal takes only 0–9, since std::isxdigit would also take a–f; the cast keeps negative
    // char values away from std::isxdigit.
    return hex ? std::isxdigit(static_cast<unsigned char>(ch)) != 0 : (ch >= '0' && ch <= '9');
}
} // namespace

bool QZBigInt::read(const PltxUnicodeString& text, bool hex)
{
    // Reset first so the early failing return below leaves 0.
    m_value = 0;
    PltxUnicodeString trimmed(text);
    trimmed.Trim();
    std::string digits = trimmed.ToStd();
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
    {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    // The prefix is stripped only when digits follow it; a bare "0x" stays and fails the digit
    // check on 'x'.
    if (hex && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    bool valid = !digits.empty() && digits.size() <= static_cast<size_t>(MaxDigits);
    for (size_t i = 0; valid && i < digits.size(); ++i)
        valid = isDigit(digits[i], hex);
    if (!valid)
    {
        QZ_LOG(400, PltxUnicodeString("QZBigInt: not a number: \"") + trimmed.Left(64) + "\"");
        return false;
    }
    try
    {
        // For hex the stripped prefix is put back so the library reads base 16; the sign was
        // removed earlier and is applied below, so "-0x1F" becomes 31, then -31.
        m_value = boost::multiprecision::cpp_int((hex ? "0x" : "") + digits);
    }
    catch (const std::exception& error)
    {
        QZ_LOG(400, PltxUnicodeString("QZBigInt: ") + error.what());
        m_value = 0;
        return false;
    }
    if (negative)
        m_value = -m_value;
    return true;
}

bool QZBigInt::FromStrDec(const PltxUnicodeString& text)
{
    return read(text, false);
}

bool QZBigInt::FromStrHex(const PltxUnicodeString& text)
{
    return read(text, true);
}

PltxUnicodeString QZBigInt::ToStrDec() const
{
    return PltxUnicodeString(m_value.str().c_str());
}

PltxUnicodeString QZBigInt::ToStrHex() const
{
    // Hexadecimal output of a negative number is not offered by the library: write the
    // magnitude and put the sign in front.
    const boost::multiprecision::cpp_int magnitude = abs(m_value);
    std::string text = magnitude.str(0, std::ios_base::hex | std::ios_base::uppercase);
    if (m_value.sign() < 0)
        text.insert(0, 1, '-');
    return PltxUnicodeString(text.c_str());
}

QZBigInt QZBigInt::ModExp(const QZBigInt& base, const QZBigInt& exponent, const QZBigInt& modulus)
{
    QZBigInt result;
    if (modulus.IsZero() || exponent.IsNegative())
    {
        QZ_LOG(400, "QZBigInt::ModExp: zero modulus or negative exponent");
        return result;
    }
    // The modulus's sign is ignored: 7 and -7 give the same result.
    const boost::multiprecision::cpp_int m = abs(modulus.m_value);
    if (m == 1)
        return result;
    // C++ remainders keep the dividend's sign, so a negative base is moved into 0..m-1: -7 % 5 is
    // -2, plus 5 gives 3.
    boost::multiprecision::cpp_int b = base.m_value % m;
    if (b.sign() < 0)
        b += m;
    result.m_value = boost::multiprecision::powm(b, exponent.m_value, m);
    return result;
}

} // namespace QZR

/*
 * Checks the big-integer type's decimal and hexadecimal reading and printing and its modular
 * exponentiation. Large results are compared with references computed on 128-bit integers. Dec
 * reads decimal text and records a failure naming the text when it is rejected. ModOfDecimal and
 * PowMod give the expected value of a large base raised modulo a 64-bit number, so the big-integer
 * answer is checked against an independent path.
 */
#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZBigInt.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using PLTX::PltxUnicodeString;
using QZR::QZBigInt;

namespace
{
using u128 = unsigned __int128;

QZBigInt Dec(const char* text)
{
    QZBigInt value;
    EXPECT_TRUE(value.FromStrDec(text)) << text;
    return value;
}

// A decimal text reduced modulo m one digit at a time.
uint64_t ModOfDecimal(const std::string& digits, uint64_t m)
{
    // r stays below m, so r * 10 + 9 stays below 10 * 2^64 and fits in 128 bits; for "123" and m =
    // 7, r goes 1, 5, 4, and 123 mod 7 is 4.
    u128 r = 0;
    for (char d : digits)
        r = (r * 10 + static_cast<unsigned>(d - '0')) % m;
    return static_cast<uint64_t>(r);
}

// Square-and-multiply on 128-bit products: the reference for 64-bit moduli.
uint64_t PowMod(uint64_t base, uint64_t exponent, uint64_t m)
{
    // 1 % m makes the result 0 when m is 1, even for exponent 0. Since result and b stay below m <
    // 2^64, every product fits in 128 bits. For 3^5 mod 7, result becomes 3, then 3 * 4 = 12 mod 7
    // = 5, and 243 mod 7 is 5.
    u128 result = 1 % m;
    u128 b = base % m;
    while (exponent)
    {
        if (exponent & 1)
            result = result * b % m;
        b = b * b % m;
        exponent >>= 1;
    }
    return static_cast<uint64_t>(result);
}
} // namespace

TEST(QZBigInt, ReadsDecimalTextStrictly)
{
    struct Case
    {
        const char* text;
        bool valid;
        const char* decimal;
    };
    const Case cases[] = {
        {"12345", true, "12345"},
        {"  42\t", true, "42"},
        {"+7", true, "7"},
        {"-17", true, "-17"},
        {"007", true, "7"},
        {"-0", true, "0"},
        {"", false, "0"},
        {"   ", false, "0"},
        {"-", false, "0"},
        {"12a", false, "0"},
        {"1 2", false, "0"},
        {"0x10", false, "0"},
        {"1.5", false, "0"},
        {"--1", false, "0"},
        {"\xd9\xa3", false, "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starting at 99 shows that a rejected text resets the value to zero instead of keeping
        // the old one; the constructor from a Unicode string must read the same way.
        QZBigInt value(99);
        EXPECT_EQ(value.FromStrDec(c.text), c.valid);
        EXPECT_EQ(value.ToStrDec().ToStd(), c.decimal);
        EXPECT_EQ(QZBigInt(PltxUnicodeString(c.text)).ToStrDec().ToStd(), c.decimal);
    }

    const std::string big =
        "1340780792994259709957402499820584612747936582059239337772356144372176403007354697680187"
        "4298166903427690031858186486050853753882811946569946433649006084095";
    EXPECT_EQ(Dec(big.c_str()).ToStrDec().ToStd(), big);

    QZBigInt tooLong;
    // One digit past MaxDigits is rejected, and the value is left zero.
    EXPECT_FALSE(tooLong.FromStrDec(std::string(QZBigInt::MaxDigits + 1, '9').c_str()));
    EXPECT_TRUE(tooLong.IsZero());
}

TEST(QZBigInt, HexadecimalTextBothWays)
{
    QZBigInt value;
    // A 0x prefix is accepted on input, while output is uppercase without a prefix.
    EXPECT_TRUE(value.FromStrHex("0xff"));
    EXPECT_EQ(value.ToStrDec().ToStd(), "255");
    EXPECT_EQ(value.ToStrHex().ToStd(), "FF");
    EXPECT_TRUE(value.FromStrHex("-1A"));
    EXPECT_EQ(value.ToStrDec().ToStd(), "-26");
    EXPECT_EQ(value.ToStrHex().ToStd(), "-1A");
    EXPECT_FALSE(value.FromStrHex("0xG1"));
    EXPECT_TRUE(value.IsZero());
    EXPECT_EQ(QZBigInt().ToStrHex().ToStd(), "0");
}

TEST(QZBigInt, ModExpOfSmallNumbers)
{
    struct Case
    {
        long long base;
        long long exponent;
        long long modulus;
        const char* expected;
    };
    // Each case runs through both the static and the member call; results fall in 0 to m - 1 even
    // for a negative base, and a negative modulus acts as its magnitude.
    const Case cases[] = {
        {4, 13, 497, "445"},
        {2, 10, 1000, "24"},
        {3, 0, 7, "1"},
        {0, 0, 7, "1"},
        {0, 5, 7, "0"},
        {5, 3, 1, "0"},
        {5, 0, 1, "0"},
        {-2, 3, 7, "6"}, // -8 mod 7
        {4, 13, -497, "445"},
        {4, 13, 0, "0"},   // no modulus: failure value
        {4, -1, 497, "0"}, // no inverse is taken: failure value
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.base << "^" << c.exponent << " mod " << c.modulus);
        EXPECT_EQ(QZBigInt::ModExp(c.base, c.exponent, c.modulus).ToStrDec().ToStd(), c.expected);
        EXPECT_EQ(QZBigInt(c.base).ModExp(c.exponent, c.modulus).ToStrDec().ToStd(), c.expected);
    }
}

TEST(QZBigInt, ModExpOfALargeChallengeMatchesAnIndependentComputation)
{
    // A 512-bit challenge against exponents of 15 digits and moduli of 16 digits.
    const std::string challenge =
        "1090748135619415929462984244733782862448264161996232692431832786189721331849119295216264"
        "2345067855926151834768993001293851283981288316127290384731293184729";
    struct Case
    {
        uint64_t exponent;
        uint64_t modulus;
    };
    const Case cases[] = {
        {658253447518531ULL, 9876543210987653ULL},
        {100000000000007ULL, 1000000000000037ULL},
        {999999999999999ULL, 9999999999999999ULL},
        {123456789012345ULL, 18446744073709551557ULL}, // largest 64-bit prime
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.exponent << " mod " << c.modulus);
        // The challenge is reduced modulo m first, since a^e mod m equals (a mod m)^e mod m, which
        // keeps the reference within 64-bit operands.
        const uint64_t expected = PowMod(ModOfDecimal(challenge, c.modulus), c.exponent, c.modulus);
        const QZBigInt answer = QZBigInt::ModExp(Dec(challenge.c_str()),
                                                 Dec(std::to_string(c.exponent).c_str()),
                                                 Dec(std::to_string(c.modulus).c_str()));
        EXPECT_EQ(answer.ToStrDec().ToStd(), std::to_string(expected));
    }
}

TEST(QZBigInt, ModExpWithA521BitPrimeModulusObeysFermat)
{
    // 2^521 - 1 is prime: a^(p-1) = 1 and a^p = a modulo p for every a below p.
    QZBigInt p;
    // A leading 1 and 130 F digits make 521 one bits, that is 2^521 - 1; ending in E instead
    // clears the lowest bit, giving p - 1.
    ASSERT_TRUE(p.FromStrHex(("1" + std::string(130, 'F')).c_str()));
    QZBigInt pMinusOne;
    ASSERT_TRUE(pMinusOne.FromStrHex(("1" + std::string(129, 'F') + "E").c_str()));
    const QZBigInt a = Dec("123456789012345678901234567890123456789");
    EXPECT_EQ(QZBigInt::ModExp(a, pMinusOne, p).ToStrDec().ToStd(), "1");
    EXPECT_EQ(QZBigInt::ModExp(a, p, p), a);
}

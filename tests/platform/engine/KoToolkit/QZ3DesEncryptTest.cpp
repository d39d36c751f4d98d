/*
 * Checks QZ3DesEncrypt's string functions. Round trips must keep empty, non-Latin and
 * supplementary-plane text under two keys. The cipher text must be Base64 that does not contain
 * the plain text, and must differ between two calls on the same input. Malformed cipher text, a
 * wrong key and an empty key must each give empty text and record a failure, which LoggedFailure
 * reports.
 */
#include "TempFolder.h"

#include <KoToolkit/QZ3DesEncrypt.h>
#include <gtest/gtest.h>
#include <string>

using PLTX::PltxUnicodeString;
using QZR::QZ3DesEncrypt;

namespace
{
const PltxUnicodeString kKey(u"GavronaOrvalonKey0123456"); // 24 code units, as the plug-in's

bool isBase64(const std::string& text)
{
    // Only the length, which must be a multiple of 4, and the alphabet are checked; the position
    // of '=' is not.
    return !text.empty() && text.size() % 4 == 0 &&
           text.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
               std::string::npos;
}

class QZ3DesEncryptTest : public TempFolderTest
{
};

TEST_F(QZ3DesEncryptTest, RoundTripKeepsEveryCharacter)
{
    // These cover empty text, ASCII, non-Latin text, characters outside the BMP, seven and eight
    // units, and a long run of one character.
    const PltxUnicodeString texts[] = {
        PltxUnicodeString(),
        PltxUnicodeString("4f2a9c1e-access-key"),
        PltxUnicodeString(
            u"Gr\u00FC\u00DFe \u2013 \u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587"),
        PltxUnicodeString(u"outside the BMP: \U0001D11E \U0001F600 \U00020000"),
        PltxUnicodeString(u"1234567"), // one byte short of a block
        PltxUnicodeString(u"12345678"),
        PltxUnicodeString(u'\u00E9', 5000),
    };
    // The second key has non-Latin and supplementary-plane characters and a different length from
    // kKey.
    const PltxUnicodeString keys[] = {kKey, PltxUnicodeString(u"\u5BC6\u94A5 \U0001F511")};
    for (const PltxUnicodeString& key : keys)
    {
        for (const PltxUnicodeString& text : texts)
        {
            SCOPED_TRACE(text.ToStd().substr(0, 40));
            const PltxUnicodeString cipher = QZ3DesEncrypt::EncryptString(text, key);
            EXPECT_TRUE(isBase64(cipher.ToStd()));
            // For empty text the search uses a control character that Base64 can never hold, so
            // the check still runs.
            EXPECT_EQ(cipher.Find(text.IsEmpty() ? PltxUnicodeString(u"\1") : text), -1);
            EXPECT_EQ(QZ3DesEncrypt::DecryptString(cipher, key), text);
        }
    }
    EXPECT_FALSE(LoggedFailure());
}

TEST_F(QZ3DesEncryptTest, SameTextEncryptsDifferentlyEachTime)
{
    const PltxUnicodeString a = QZ3DesEncrypt::EncryptString("key", kKey);
    const PltxUnicodeString b = QZ3DesEncrypt::EncryptString("key", kKey);
    // Two calls on the same input give different cipher texts, yet each decrypts back to the
    // input.
    EXPECT_NE(a, b);
    EXPECT_EQ(QZ3DesEncrypt::DecryptString(a, kKey).ToStd(), "key");
    EXPECT_EQ(QZ3DesEncrypt::DecryptString(b, kKey).ToStd(), "key");
}

TEST_F(QZ3DesEncryptTest, GarbageDecryptsToNothing)
{
    const std::string good = QZ3DesEncrypt::EncryptString(u"secret \U0001F600", kKey).ToStd();
    std::string flipped = good;
    // Index 12 gets another Base64 letter, so the string stays valid Base64 while its decoded
    // bytes change.
    flipped[12] = flipped[12] == 'A' ? 'B' : 'A';
    // Each entry fails differently: it is not Base64 at all, too short, long but holding no cipher
    // text, cut short, altered, padded with extra "=", or carrying two non-Base64 bytes.
    const std::string cases[] = {
        "not base64 at all!",
        "AAAA",
        "QUJD",                          // valid Base64, too short
        std::string(88, 'A'),            // long enough, but no cipher text
        good.substr(0, good.size() - 4), // cut short
        flipped,
        good + "====",
        good.substr(0, 20) + "\xC3\xA9" + good.substr(22),
    };
    for (const std::string& garbage : cases)
    {
        SCOPED_TRACE(garbage);
        // The records are cleared before each case, so the failure seen afterwards comes from this
        // decryption alone.
        QZR::QZLogFile::GetInstance()->ClearRecords();
        EXPECT_EQ(QZ3DesEncrypt::DecryptString(garbage.c_str(), kKey), PltxUnicodeString());
        EXPECT_TRUE(LoggedFailure());
    }

    // The right cipher text under another key.
    QZR::QZLogFile::GetInstance()->ClearRecords();
    // This key differs from kKey only in its last character.
    EXPECT_EQ(QZ3DesEncrypt::DecryptString(good.c_str(), u"GavronaOrvalonKey0123457"),
              PltxUnicodeString());
    EXPECT_TRUE(LoggedFailure());
}

TEST_F(QZ3DesEncryptTest, EmptyKeyEncryptsNothing)
{
    EXPECT_EQ(QZ3DesEncrypt::EncryptString("text", PltxUnicodeString()), PltxUnicodeString());
    EXPECT_TRUE(LoggedFailure());
    // Decrypting empty text gives empty text; whether a failure is logged is not checked here.
    EXPECT_EQ(QZ3DesEncrypt::DecryptString(PltxUnicodeString(), kKey), PltxUnicodeString());
}

} // namespace

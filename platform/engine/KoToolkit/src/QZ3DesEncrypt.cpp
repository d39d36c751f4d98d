/*
 * Encrypts a text under a key and decrypts it back, as Base64 of an 8-byte random IV, the
 * DES-EDE3-CBC cipher text of the text's UTF-8 bytes, and a 32-byte HMAC-SHA256 over IV and cipher
 * text. Both directions derive two separate keys from the key text, one for the cipher and one for
 * the tag. Decryption checks the tag before it decrypts anything. Failures are logged and give an
 * empty text. Derived keys, the UTF-8 copy of the plain text and decrypted bytes are wiped with
 * OPENSSL_cleanse once used.
 */
#include <KoToolkit/QZ3DesEncrypt.h>
#include <KoToolkit/QZLogFile.h>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <string>
#include <vector>

namespace QZR
{
namespace
{
constexpr size_t kIvSize = 8;
constexpr size_t kBlockSize = 8;
constexpr size_t kKeySize = 24;
// The tag is the full SHA-256 HMAC, 32 bytes, appended untruncated.
constexpr size_t kTagSize = SHA256_DIGEST_LENGTH;

using Bytes = std::vector<unsigned char>;

// Holds the two 32-byte derived keys and wipes both when it goes out of scope, so every return
// path of the callers clears them.
struct Keys
{
    unsigned char cipher[SHA256_DIGEST_LENGTH];
    unsigned char check[SHA256_DIGEST_LENGTH];

    ~Keys()
    {
        OPENSSL_cleanse(cipher, sizeof cipher);
        OPENSSL_cleanse(check, sizeof check);
    }
};

// The cipher key is SHA-256 of byte 0x01 followed by the key's UTF-8, and the check key is the
// same with 0x02. The differing first byte keeps the two keys apart while one buffer serves both,
// and the buffer is wiped afterwards.
void deriveKeys(const PLTX::PltxUnicodeString& key, Keys& keys)
{
    std::string material = std::string(1, '\x01') + key.ToStd();
    SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), keys.cipher);
    material[0] = '\x02';
    SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), keys.check);
    OPENSSL_cleanse(material.data(), material.size());
}

void computeTag(const Keys& keys, const unsigned char* data, size_t size, unsigned char* tag)
{
    // HMAC stores the length here, always 32 for SHA-256, so it is not checked.
    unsigned int tagSize = 0;
    HMAC(EVP_sha256(), keys.check, sizeof keys.check, data, size, tag, &tagSize);
}

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Runs DES-EDE3-CBC over the input; encrypt or decrypt. False on any failure (for decryption
// that includes bad padding).
bool runCipher(bool encrypt,
               const Keys& keys,
               const unsigned char* iv,
               const unsigned char* input,
               size_t inputSize,
               Bytes& output)
{
    // DES-EDE3 takes only the first 24 bytes of the 32-byte cipher key.
    static_assert(kKeySize <= SHA256_DIGEST_LENGTH, "the digest holds the whole key");
    CipherContext context(EVP_CIPHER_CTX_new());
    // The cap keeps the size within the int that EVP_CipherUpdate takes.
    if (!context || inputSize > 0x7FFFFFF0u)
        return false;
    if (EVP_CipherInit_ex(
            context.get(), EVP_des_ede3_cbc(), nullptr, keys.cipher, iv, encrypt ? 1 : 0) != 1)
        return false;
    // With padding on (the EVP default), encryption grows the data by at most one block: 5 bytes
    // encrypt to 8, and 16 bytes to 24. The buffer has room for that and is cut to the bytes
    // actually written.
    output.assign(inputSize + kBlockSize, 0);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(
            context.get(), output.data(), &written, input, static_cast<int>(inputSize)) != 1)
        return false;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
        return false;
    output.resize(static_cast<size_t>(written) + static_cast<size_t>(finalWritten));
    return true;
}

std::string encodeBase64(const Bytes& bytes)
{
    // EVP_EncodeBlock writes 4 characters per started 3-byte group, plus a NUL: 50 bytes need 68
    // characters and a 69th for the NUL, which the resize drops.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// Strict Base64: only the alphabet, a length that is a multiple of 4 and at most two '=' at the
// end.
bool decodeBase64(const std::string& text, Bytes& bytes)
{
    if (text.empty() || text.size() % 4 != 0 || text.size() > 0x7FFFFFF0u)
        return false;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        // An '=' counts as padding only in the last two places. Once one is seen, any later
        // character other than '=' fails, and an earlier '=' fails as it is not in the alphabet.
        if (c == '=' && i + 2 >= text.size())
            ++padding;
        else if (!alphabet || padding > 0)
            return false;
    }
    // EVP_DecodeBlock yields 3 bytes per 4-character group, padding included: a group ending in
    // "==" gives 3 bytes, of which the resize below drops the last 2.
    bytes.assign(text.size() / 4 * 3, 0);
    const int length = EVP_DecodeBlock(bytes.data(),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0 || static_cast<size_t>(length) < padding)
        return false;
    bytes.resize(static_cast<size_t>(length) - padding);
    return true;
}
} // namespace

PLTX::PltxUnicodeString QZ3DesEncrypt::EncryptString(const PLTX::PltxUnicodeString& plain,
                                                     const PLTX::PltxUnicodeString& key)
{
    if (key.IsEmpty())
    {
        QZ_LOG(400, "QZ3DesEncrypt: no text is encrypted under an empty key");
        return PLTX::PltxUnicodeString();
    }
    Keys keys;
    deriveKeys(key, keys);

    // The IV forms the first 8 bytes of the message; the cipher text and then the tag are appended
    // behind it.
    Bytes message(kIvSize);
    if (RAND_bytes(message.data(), static_cast<int>(kIvSize)) != 1)
    {
        QZ_LOG(400, "QZ3DesEncrypt: no random bytes for the IV");
        return PLTX::PltxUnicodeString();
    }
    std::string utf8 = plain.ToStd();
    Bytes encrypted;
    const bool ok = runCipher(true,
                              keys,
                              message.data(),
                              reinterpret_cast<const unsigned char*>(utf8.data()),
                              utf8.size(),
                              encrypted);
    // The UTF-8 copy is wiped whether or not the cipher worked.
    OPENSSL_cleanse(utf8.data(), utf8.size());
    if (!ok)
    {
        QZ_LOG(400, "QZ3DesEncrypt: the cipher failed");
        return PLTX::PltxUnicodeString();
    }
    message.insert(message.end(), encrypted.begin(), encrypted.end());
    unsigned char tag[kTagSize];
    // The tag covers the IV and the cipher text together, so changing either makes decryption
    // fail.
    computeTag(keys, message.data(), message.size(), tag);
    message.insert(message.end(), tag, tag + kTagSize);
    return PLTX::PltxUnicodeString(encodeBase64(message).c_str());
}

PLTX::PltxUnicodeString QZ3DesEncrypt::DecryptString(const PLTX::PltxUnicodeString& cipher,
                                                     const PLTX::PltxUnicodeString& key)
{
    // An empty input gives an empty text without a log record.
    if (cipher.IsEmpty())
        return PLTX::PltxUnicodeString();
    Bytes message;
    // The shortest message is 48 bytes: an 8-byte IV, one 8-byte block (padding always adds at
    // least one), and the 32-byte tag. The cipher text between IV and tag must be whole blocks.
    if (key.IsEmpty() || !decodeBase64(cipher.ToStd(), message) ||
        message.size() < kIvSize + kBlockSize + kTagSize ||
        (message.size() - kIvSize - kTagSize) % kBlockSize != 0)
    {
        QZ_LOG(400, "QZ3DesEncrypt: the text is no cipher text");
        return PLTX::PltxUnicodeString();
    }
    Keys keys;
    deriveKeys(key, keys);
    const size_t signedSize = message.size() - kTagSize;
    unsigned char tag[kTagSize];
    computeTag(keys, message.data(), signedSize, tag);
    // The tag is compared in constant time and before any decryption, so a wrong key or an altered
    // text is reported here rather than as bad padding.
    if (CRYPTO_memcmp(tag, message.data() + signedSize, kTagSize) != 0)
    {
        QZ_LOG(400, "QZ3DesEncrypt: the text is no cipher text of this key");
        return PLTX::PltxUnicodeString();
    }
    Bytes plain;
    // The IV is the message's first 8 bytes; the cipher text runs from there up to the tag.
    if (!runCipher(
            false, keys, message.data(), message.data() + kIvSize, signedSize - kIvSize, plain))
    {
        QZ_LOG(400, "QZ3DesEncrypt: the cipher text does not decrypt");
        return PLTX::PltxUnicodeString();
    }
    PLTX::PltxUnicodeString text;
    // The bytes are read as UTF-8, the form EncryptString encrypted. The byte buffer is wiped
    // after the copy.
    text.FromStd(std::string(plain.begin(), plain.end()));
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}

} // namespace QZR

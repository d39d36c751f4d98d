#include <KoToolkit/QZHashCode.h>
#include <openssl/evp.h>
#include <string>

namespace QZR
{
int32_t QZHashCode::FastStringToHashCode(const PLTX::PltxUnicodeString& text)
{
    // h = 31 * h + c over the UTF-16 code units, wrapping at 32 bits.
    uint32_t hash = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        hash = hash * 31u + text.GetAt(i);
    return static_cast<int32_t>(hash);
}

PLTX::PltxUnicodeString QZHashCode::Sha256Hex(const PLTX::PltxUnicodeString& text)
{
    // The digest's implementation is looked up once, not on every call; it is kept for the
    // life of the process.
    static const EVP_MD* const sha256 = []
    {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return fetched ? fetched : EVP_sha256();
    }();
    const std::string bytes = text.ToStd(PLTX::PLTXCharset::UTF8);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, sha256, nullptr) != 1)
        return PLTX::PltxUnicodeString();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i)
    {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return PLTX::PltxUnicodeString(hex.c_str());
}

} // namespace QZR

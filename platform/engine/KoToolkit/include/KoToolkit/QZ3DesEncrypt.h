#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// Triple-DES encryption of texts under a text key.
///
/// The key text's UTF-8 bytes k give two keys: the cipher key is the first 24 bytes of
/// SHA-256(0x01 || k) and the check key is SHA-256(0x02 || k). A text is encrypted as its UTF-8
/// bytes (unpaired surrogates become U+FFFD) with DES-EDE3 in CBC mode, PKCS#7 padding and a
/// random 8-byte IV; the cipher text is the Base64 (RFC 4648, with padding) of
/// IV || encrypted bytes || HMAC-SHA-256 of IV and encrypted bytes under the check key. The
/// random IV makes two encryptions of one text differ; the check makes a wrong key or a damaged
/// text fail cleanly instead of giving garbage.
class QZ3DesEncrypt
{
public:
    /// Cipher text of `plain` under `key`; "" (with a log record) for an empty key or when the
    /// cipher fails.
    static PLTX::PltxUnicodeString EncryptString(const PLTX::PltxUnicodeString& plain,
                                                 const PLTX::PltxUnicodeString& key);
    /// The text that `EncryptString` encrypted under the same key; "" for an empty cipher text,
    /// and "" with a log record for a text that is no cipher text of this key.
    static PLTX::PltxUnicodeString DecryptString(const PLTX::PltxUnicodeString& cipher,
                                                 const PLTX::PltxUnicodeString& key);
};

} // namespace QZR

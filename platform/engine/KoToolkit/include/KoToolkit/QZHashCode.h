#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace QZR
{
/// Hash codes that name cache files and key entries.
class QZHashCode
{
public:
    /// Signed 32-bit hash of a text, stable across runs and platforms.
    static int32_t FastStringToHashCode(const PLTX::PltxUnicodeString& text);

    /// The SHA-256 of a text's UTF-8 bytes in 64 lower-case hex digits; "" when it cannot be
    /// computed.
    static PLTX::PltxUnicodeString Sha256Hex(const PLTX::PltxUnicodeString& text);
};

} // namespace QZR

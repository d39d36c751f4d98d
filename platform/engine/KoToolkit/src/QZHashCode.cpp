#include <KoToolkit/QZHashCode.h>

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

} // namespace QZR

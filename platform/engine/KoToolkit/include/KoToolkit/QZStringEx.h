#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace QZR
{
/// String helpers of the engine.
class QZStringEx
{
public:
    /// Text of a message code ("EAg034" and the like); the code itself when unknown.
    static PLTX::PltxUnicodeString LoadResString(const PLTX::PltxUnicodeString& code);
    /// Unsigned 32-bit hash of a text, equal for equal texts and stable across runs.
    static uint32_t HashVal(const PLTX::PltxUnicodeString& text);
};

} // namespace QZR

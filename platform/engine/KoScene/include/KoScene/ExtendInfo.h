#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One extra setting an engine object carries beyond its own: a name and its value as text.
struct ExtendInfo
{
    PLTX::PltxUnicodeString m_strName;
    PLTX::PltxUnicodeString m_strValue;
};

} // namespace QZR

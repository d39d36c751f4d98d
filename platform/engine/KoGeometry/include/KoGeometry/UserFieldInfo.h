#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace QZR
{
/// One user field of a feature class: its name, its type code (as a field info's), its length
/// in characters for a text field, and whether it may be left empty.
struct UserFieldInfo
{
    PLTX::PltxUnicodeString m_strName;
    int32_t m_nType = 0;
    int32_t m_nLength = 0;
    bool m_bNullable = true;
};

} // namespace QZR

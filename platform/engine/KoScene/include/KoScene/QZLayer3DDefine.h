#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace QZR
{
/// What a layer is made from: its name, its kind (the layer type code: 1 image file, 2 KML,
/// 7 model, ...), the file or address of its data and whether it is shown.
struct QZLayer3DDefine
{
    PLTX::PltxUnicodeString m_strName;
    int32_t m_nType = 0;
    PLTX::PltxUnicodeString m_strDataPath;
    bool m_bVisible = true;
};

} // namespace QZR

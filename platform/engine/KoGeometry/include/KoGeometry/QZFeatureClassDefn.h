#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry/UserFieldInfo.h>
#include <cstdint>

namespace QZR
{
/// What the features of one class share: the class name, the type code of their geometries
/// (101 point, 103 line, 105 region, ...) and their user fields in order.
struct QZFeatureClassDefn
{
    PLTX::PltxUnicodeString m_strName;
    int32_t m_nGeometryType = 0;
    PLTX::PltxArray<UserFieldInfo> m_arrFields;
};

} // namespace QZR

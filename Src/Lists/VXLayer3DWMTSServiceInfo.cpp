/*
 * Holds one WMTS layer identifier, set only by the constructor, and shows it to the page as the
 * read-only property "Name".
 */
#include "Lists/VXLayer3DWMTSServiceInfo.h"

#include "Conversions.h"

VXLayer3DWMTSServiceInfo::VXLayer3DWMTSServiceInfo(const PLTX::PltxUnicodeString& name)
    : m_strName(name)
{
    registerClassMembers<VXLayer3DWMTSServiceInfo>(
        [](auto& r) { r.Get("Name", &VXLayer3DWMTSServiceInfo::GetName); });
}

VXLayer3DWMTSServiceInfo::~VXLayer3DWMTSServiceInfo() = default;

std::string VXLayer3DWMTSServiceInfo::GetName() const
{
    // The stored text is converted on each read.
    return UnicodeToStdString(m_strName);
}

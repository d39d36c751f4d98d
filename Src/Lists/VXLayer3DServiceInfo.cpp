#include "Lists/VXLayer3DServiceInfo.h"

#include "Conversions.h"
#include "Services/LayerKinds.h"
#include "Services/VXSupportTools.h"
#include "Styles/VXGeoStyle3D.h"

#include <boost/make_shared.hpp>

VXLayer3DServiceInfo::VXLayer3DServiceInfo() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using I = VXLayer3DServiceInfo;
    registerClassMembers<I>(
        [](auto& r)
        {
            // Identity.
            r.GetSet("Name", &I::GetName, &I::SetName);
            r.GetSet("Type", &I::GetType, &I::SetType);
            r.GetSet("DataName", &I::GetDataName, &I::SetDataName);
            r.GetSet("Caption", &I::GetCaption, &I::SetCaption);
            r.GetSet("Description", &I::GetDescription, &I::SetDescription);
            // Display settings.
            r.GetSet("IsVisible", &I::GetIsVisible, &I::SetIsVisible);
            r.GetSet("IsSelectable", &I::GetIsSelectable, &I::SetIsSelectable);
            r.GetSet("VisibleDistance", &I::GetVisibleDistance, &I::SetVisibleDistance);
            r.GetSet("MaxVisibleAltitude", &I::GetMaxVisibleAltitude, &I::SetMaxVisibleAltitude);
            r.GetSet("MinVisibleAltitude", &I::GetMinVisibleAltitude, &I::SetMinVisibleAltitude);
            r.GetSet("IsEditable", &I::GetIsEditable, &I::SetIsEditable);
            r.GetSet("IsAlwaysRender", &I::GetIsAlwaysRender, &I::SetIsAlwaysRender);
            r.GetSet("Style3D", &I::GetStyle3D, &I::SetStyle3D);
            // The scene document's entry.
            r.GetSet("Xml", &I::GetXml, &I::SetXml);
        });
}

VXLayer3DServiceInfo::~VXLayer3DServiceInfo() = default;

std::string VXLayer3DServiceInfo::GetName() const
{
    return UnicodeToStdString(m_strName);
}

void VXLayer3DServiceInfo::SetName(const std::string& name)
{
    m_strName = StdStringToUnicode(name);
}

std::string VXLayer3DServiceInfo::GetCaption() const
{
    return UnicodeToStdString(m_record.caption);
}

void VXLayer3DServiceInfo::SetCaption(const std::string& caption)
{
    m_record.caption = StdStringToUnicode(caption);
}

std::string VXLayer3DServiceInfo::GetDescription() const
{
    return UnicodeToStdString(m_record.description);
}

void VXLayer3DServiceInfo::SetDescription(const std::string& description)
{
    m_record.description = StdStringToUnicode(description);
}

boost::shared_ptr<VXGeoStyle3D> VXLayer3DServiceInfo::GetStyle3D() const
{
    if (m_nType != LayerKinds::VXLayer3DVector)
        return nullptr;
    auto style = boost::make_shared<VXGeoStyle3D>();
    if (QZR::QZStyle* engine = style->GetQZStyle())
        *engine = m_record.style;
    return style;
}

void VXLayer3DServiceInfo::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    if (m_nType != LayerKinds::VXLayer3DVector || !style || !style->GetQZStyle())
        return;
    m_record.style = *style->GetQZStyle();
}

std::string VXLayer3DServiceInfo::GetXml() const
{
    return UnicodeToStdString(m_strXml);
}

void VXLayer3DServiceInfo::SetXml(const std::string& xml)
{
    m_strXml = StdStringToUnicode(xml);
}

void VXLayer3DServiceInfo::Assign(const PLTX::PltxUnicodeString& name,
                                  int type,
                                  const std::string& dataName,
                                  const VXLayer3DServiceRecord& record)
{
    m_strName = name;
    m_nType = type;
    m_strDataName = dataName;
    m_record = record;
}

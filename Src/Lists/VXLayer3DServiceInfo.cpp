#include "Lists/VXLayer3DServiceInfo.h"

#include "Conversions.h"
#include "Services/VXSupportTools.h"
#include "Styles/VXGeoStyle3D.h"

#include <boost/make_shared.hpp>

VXLayer3DServiceInfo::VXLayer3DServiceInfo() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using I = VXLayer3DServiceInfo;
    // Identity.
    registerProperty("Name", FB::make_property(this, &I::GetName, &I::SetName));
    registerProperty("Type", FB::make_property(this, &I::GetType, &I::SetType));
    registerProperty("DataName", FB::make_property(this, &I::GetDataName, &I::SetDataName));
    registerProperty("Caption", FB::make_property(this, &I::GetCaption, &I::SetCaption));
    registerProperty("Description",
                     FB::make_property(this, &I::GetDescription, &I::SetDescription));
    // Display settings.
    registerProperty("IsVisible", FB::make_property(this, &I::GetIsVisible, &I::SetIsVisible));
    registerProperty("IsSelectable",
                     FB::make_property(this, &I::GetIsSelectable, &I::SetIsSelectable));
    registerProperty("VisibleDistance",
                     FB::make_property(this, &I::GetVisibleDistance, &I::SetVisibleDistance));
    registerProperty("MaxVisibleAltitude",
                     FB::make_property(this, &I::GetMaxVisibleAltitude, &I::SetMaxVisibleAltitude));
    registerProperty("MinVisibleAltitude",
                     FB::make_property(this, &I::GetMinVisibleAltitude, &I::SetMinVisibleAltitude));
    registerProperty("IsEditable", FB::make_property(this, &I::GetIsEditable, &I::SetIsEditable));
    registerProperty("IsAlwaysRender",
                     FB::make_property(this, &I::GetIsAlwaysRender, &I::SetIsAlwaysRender));
    registerProperty("Style3D", FB::make_property(this, &I::GetStyle3D, &I::SetStyle3D));
    // The scene document's entry.
    registerProperty("Xml", FB::make_property(this, &I::GetXml, &I::SetXml));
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
    if (m_nType != VXSupportTools::VXLayer3DVector)
        return nullptr;
    auto style = boost::make_shared<VXGeoStyle3D>();
    if (QZR::QZStyle* engine = style->GetQZStyle())
        *engine = m_record.style;
    return style;
}

void VXLayer3DServiceInfo::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    if (m_nType != VXSupportTools::VXLayer3DVector || !style || !style->GetQZStyle())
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

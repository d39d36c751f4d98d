/*
 * Gives the page read and write access to one listed layer's name, type, data name, display
 * settings, style and scene entry. The constructor registers each script property with its getter
 * and setter. Texts are held as engine strings and converted to or from UTF-8 on every access.
 * Display settings live in the record, which the list reader fills through Assign, or through
 * AssignIdentity together with Record.
 */
#include "Lists/VXLayer3DServiceInfo.h"

#include "Conversions.h"
#include "Services/LayerKinds.h"
#include "Services/VXSupportTools.h"
#include "Styles/VXGeoStyle3D.h"

#include <boost/make_shared.hpp>
#include <utility>

VXLayer3DServiceInfo::VXLayer3DServiceInfo()
{
    using S = VXLayer3DServiceInfo;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Identity.
            r.GetSet("Name", &S::GetName, &S::SetName);
            r.GetSet("Type", &S::GetType, &S::SetType);
            r.GetSet("DataName", &S::GetDataName, &S::SetDataName);
            r.GetSet("Caption", &S::GetCaption, &S::SetCaption);
            r.GetSet("Description", &S::GetDescription, &S::SetDescription);
            // Display settings.
            r.GetSet("IsVisible", &S::GetIsVisible, &S::SetIsVisible);
            r.GetSet("IsSelectable", &S::GetIsSelectable, &S::SetIsSelectable);
            r.GetSet("VisibleDistance", &S::GetVisibleDistance, &S::SetVisibleDistance);
            r.GetSet("MaxVisibleAltitude", &S::GetMaxVisibleAltitude, &S::SetMaxVisibleAltitude);
            r.GetSet("MinVisibleAltitude", &S::GetMinVisibleAltitude, &S::SetMinVisibleAltitude);
            r.GetSet("IsEditable", &S::GetIsEditable, &S::SetIsEditable);
            r.GetSet("IsAlwaysRender", &S::GetIsAlwaysRender, &S::SetIsAlwaysRender);
            r.GetSet("Style3D", &S::GetStyle3D, &S::SetStyle3D);
            // The scene document's entry.
            r.GetSet("Xml", &S::GetXml, &S::SetXml);
        });
}

VXLayer3DServiceInfo::~VXLayer3DServiceInfo() = default;

std::string VXLayer3DServiceInfo::GetName() const
{
    // The name stays an engine string because the list's get_Item compares it through
    // GetEngineName; the page gets a fresh UTF-8 copy.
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
    // Only vector entries carry a style. The returned object holds a copy, so a change made to it
    // reaches the record only through SetStyle3D.
    if (m_nType != LayerKinds::VXLayer3DVector)
        return nullptr;
    auto style = boost::make_shared<VXGeoStyle3D>();
    // A style object without an engine style is returned unfilled.
    if (QZR::QZStyle* engine = style->GetQZStyle())
        *engine = m_record.style;
    return style;
}

void VXLayer3DServiceInfo::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    // These checks come before the dereference: a non-vector entry, a null object or one lacking
    // an engine style leaves the record's style as it was.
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
    // Replaces every identity field and the whole record, overwriting any display settings set
    // earlier.
    m_strName = name;
    m_nType = type;
    m_strDataName = dataName;
    m_record = record;
}

void VXLayer3DServiceInfo::AssignIdentity(PLTX::PltxUnicodeString&& name,
                                          int type,
                                          std::string&& dataName)
{
    // The texts are moved in to spare a copy per entry. The record, already filled in place
    // through Record, is left untouched.
    m_strName = std::move(name);
    m_nType = type;
    m_strDataName = std::move(dataName);
}

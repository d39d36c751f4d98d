/*
 * Wraps an engine QZGeoPlacemark for the page with its name, its inner geometry and its name
 * style. The inner geometry view is held weakly, so one view serves every read while the page
 * keeps it, and WrapGeometry makes a new one after it lapses. Setting a geometry moves its engine
 * geometry into the placemark and turns the given object into that view. The name style goes
 * through a TextStyleViewCache, which is repointed whenever the engine placemark is replaced.
 */
#include "Geometry3D/VXGeoPlacemark.h"

#include "Conversions.h"
#include "Geometry/GeometryClasses.h"
#include "Styles/VXTextStyle.h"

#include <KoGeometry3D/QZGeoPlacemark.h>
#include <KoToolkit/QZLogFile.h>

VXGeoPlacemark::VXGeoPlacemark()
{
    using S = VXGeoPlacemark;
    using E = QZR::QZGeoPlacemark;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Geometry", &S::GetGeometry, &S::SetGeometry);
            r.GetSet("Name",
                     &S::Read<&E::GetName, &UnicodeToStdString>,
                     &S::Write<&E::SetName, &StdStringToUnicode>);
            r.GetSet("NameStyle", &S::GetNameStyle, &S::SetNameStyle);
        });
    SetQZGeometry(new QZR::QZGeoPlacemark());
}

VXGeoPlacemark::~VXGeoPlacemark() = default;

boost::shared_ptr<VXGeometry> VXGeoPlacemark::GetGeometry()
{
    if (boost::shared_ptr<VXGeometry> view = m_geometryView.lock())
        return view;
    QZR::QZGeoPlacemark* placemark = GetEngine();
    QZR::QZGeometry* inner = placemark ? placemark->GetGeometry() : nullptr;
    if (!inner)
        return {};
    boost::shared_ptr<VXGeometry> view = WrapGeometry(inner);
    if (!view)
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString().Format("Geometry: no wrapper class for type %d",
                                                inner->GetType()));
        return {};
    }
    // The view does not own the inner geometry, which stays the placemark's, and it keeps this
    // placemark alive through Self().
    view->SetAutoRelease(false);
    view->SetHolder(Self());
    m_geometryView = view;
    return view;
}

void VXGeoPlacemark::SetGeometry(const boost::shared_ptr<VXGeometry>& geometry)
{
    QZR::QZGeoPlacemark* placemark = GetEngine();
    QZR::QZGeometry* given = geometry ? geometry->GetQZGeometry() : nullptr;
    // Only an owning object is taken, because its engine geometry is handed over to the placemark
    // below.
    if (!placemark || !given || !geometry->GetAutoRelease())
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("Geometry: only a geometry that owns its engine "
                                       "geometry is taken"));
        return;
    }
    // Both directions are checked, so the placemark never ends up inside its own tree, and a
    // geometry it already holds is not taken twice.
    if (given->HoldsGeometry(placemark) || placemark->HoldsGeometry(given))
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("Geometry: the placemark would hold itself, or holds "
                                       "the geometry already"));
        return;
    }
    m_geometryView = geometry;
    // The previous inner geometry is cleared before the new one goes in. HandOverQZGeometry then
    // ends the given object's ownership, and the object holds the placemark like any other view.
    placemark->SetGeometryNull();
    placemark->SetGeometry(given);
    geometry->HandOverQZGeometry();
    geometry->SetHolder(Self());
}

boost::shared_ptr<VXTextStyle> VXGeoPlacemark::GetNameStyle()
{
    QZR::QZGeoPlacemark* placemark = GetEngine();
    return m_nameStyleView.Get(placemark ? placemark->GetNameTextStyle() : nullptr, Self());
}

void VXGeoPlacemark::SetNameStyle(const boost::shared_ptr<VXTextStyle>& style)
{
    QZR::QZGeoPlacemark* placemark = GetEngine();
    if (!placemark)
        return;
    m_nameStyleView.Take(
        style,
        placemark->GetNameTextStyle(),
        [placemark](const QZR::QZTextStyle& settings) { placemark->SetNameTextStyle(settings); },
        Self());
}

bool VXGeoPlacemark::IsEmpty() const
{
    const QZR::QZGeoPlacemark* placemark = GetEngine();
    return placemark && !placemark->GetInnestGeometry();
}

bool VXGeoPlacemark::SetQZGeometry(QZR::QZGeometry* geometry)
{
    if (!VXGeometry3D::SetQZGeometry(geometry))
        return false;
    // The inner geometry of another placemark may be of another class: the view is made anew.
    m_geometryView.reset();
    QZR::QZGeoPlacemark* placemark = GetEngine();
    m_nameStyleView.Repoint(placemark ? placemark->GetNameTextStyle() : nullptr);
    return true;
}

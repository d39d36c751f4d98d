/*
 * Base of the 3D script wrappers. It registers the style, bounds, placement, rotation, scale,
 * volume and transform members. Each member resolves the engine object through Geometry3D(), a
 * dynamic_cast of the wrapped geometry, and returns null or 0, or does nothing, when that object
 * is not a 3D geometry. The 3D style is served through a view that is made lazily and held weakly
 * in m_styleView, and m_styleViewMade records that a style has been bound to this geometry.
 * SetQZGeometry repoints a live view when the engine object changes. Mirror3D leaves this object
 * unchanged and returns a new wrapper over a reflected engine clone.
 */
#include "Geometry3D/VXGeometry3D.h"

#include "Geometry/GeometryClasses.h"
#include "Geometry/VXBoundingBox.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXVector3D.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoGeometry3D/QZGeometry3D.h>
#include <KoGeometry3D/QZGeometry3DFactory.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <memory>

VXGeometry3D::VXGeometry3D()
{
    using S = VXGeometry3D;
    using E = QZR::QZGeometry3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Style3D", &S::GetStyle3D, &S::SetStyle3D);
            r.Get("BoundingBox", &S::GetBoundingBox);
            r.Get("InnerPoint3D", &S::GetInnerPoint3D);
            r.GetSet("Position", &S::GetPosition, &S::SetPosition);
            r.GetSet("RotationX", &S::GetRotationX, &S::SetRotationX);
            r.GetSet("RotationY", &S::GetRotationY, &S::SetRotationY);
            r.GetSet("RotationZ", &S::GetRotationZ, &S::SetRotationZ);
            r.GetSet("ScaleX", &S::GetScaleX, &S::SetScaleX);
            r.GetSet("ScaleY", &S::GetScaleY, &S::SetScaleY);
            r.GetSet("ScaleZ", &S::GetScaleZ, &S::SetScaleZ);
            // "Volume" is read straight from the engine through the Read adapter, with no
            // conversion.
            r.Get("Volume", &S::Read<&E::GetVolume>);
            r.Method("Mirror3D", &S::Mirror3D);
            r.Method("Offset3D", &S::Offset3D);
            r.Method("Resize3D", &S::Resize3D);
            r.Method("Rotate3D", &S::Rotate3D);
            r.Method("Inflate3D", &S::Inflate3D);
        });
}

VXGeometry3D::~VXGeometry3D() = default;

boost::shared_ptr<VXGeoStyle3D> VXGeometry3D::GetStyle3D()
{
    // A live view is reused while the weak pointer still locks, so the page sees the same object
    // for as long as it holds one. Once every holder has dropped it, the next read makes a new
    // view.
    if (!Geometry3D())
        return {};
    if (boost::shared_ptr<VXGeoStyle3D> view = m_styleView.lock())
        return view;
    return MakeStyleView();
}

void VXGeometry3D::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    QZR::QZGeometry3D* geometry = Geometry3D();
    // A style is taken only if there is a 3D geometry, the style has an engine style, and
    // GetAutoRelease reports that it owns that style. Anything else is logged and ignored.
    QZR::QZStyle* given = style ? style->GetQZStyle() : nullptr;
    if (!geometry || !given || !style->GetAutoRelease())
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("Style3D: only a style that owns its engine style is "
                                       "taken, by a 3D geometry"));
        return;
    }
    // Passing the geometry's own style, for example the view itself, returns before the settings
    // are copied onto themselves.
    if (given == geometry->GetStyle3D())
        return; // the geometry's own style already
    geometry->SetStyle3D(*given);
    if (m_styleViewMade)
        return; // the view goes on showing the geometry's style; `style` stays independent
    // From here on the style object shows the geometry's style, as the view does.
    m_styleViewMade = true;
    // The given object is rebound to the geometry's style and gets this wrapper as holder, but it
    // is not stored in m_styleView. GetStyle3D therefore still makes its own view, and the flag
    // only stops later SetStyle3D calls from rebinding another style.
    style->SetQZStyle(geometry->GetStyle3D());
    style->SetHolder(Self());
}

boost::shared_ptr<VXBoundingBox> VXGeometry3D::GetBoundingBox() const
{
    const QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return {};
    // A new bounding box object is made on each read; changing it does not resize the geometry,
    // which is what Resize3D does.
    return boost::make_shared<VXBoundingBox>(geometry->GetBoundingBox());
}

boost::shared_ptr<VXPoint3D> VXGeometry3D::GetInnerPoint3D() const
{
    const QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return {};
    // There are three outcomes: null without a 3D geometry, a default point for an invalid
    // geometry, and otherwise the engine's inner point.
    if (!geometry->IsValid())
        return boost::make_shared<VXPoint3D>();
    return boost::make_shared<VXPoint3D>(geometry->GetInnerPoint3D());
}

boost::shared_ptr<VXPoint3D> VXGeometry3D::GetPosition() const
{
    const QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return {};
    // A new point object is made on each read; the position is written through SetPosition.
    return boost::make_shared<VXPoint3D>(geometry->GetPosition());
}

void VXGeometry3D::SetPosition(const boost::shared_ptr<VXPoint3D>& position)
{
    QZR::QZGeometry3D* geometry = Geometry3D();
    // A null position is ignored without a log entry, unlike a refused style in SetStyle3D.
    if (geometry && position)
        geometry->SetPosition(position->GetValue());
}

double VXGeometry3D::GetRotationX() const
{
    // Each rotation and scale accessor routes through one of the four axis helpers below, so all
    // six axes share one read and write path.
    return RotationOf(Axis::X);
}

void VXGeometry3D::SetRotationX(double angle)
{
    SetRotationOf(Axis::X, angle);
}

double VXGeometry3D::GetRotationY() const
{
    return RotationOf(Axis::Y);
}

void VXGeometry3D::SetRotationY(double angle)
{
    SetRotationOf(Axis::Y, angle);
}

double VXGeometry3D::GetRotationZ() const
{
    return RotationOf(Axis::Z);
}

void VXGeometry3D::SetRotationZ(double angle)
{
    SetRotationOf(Axis::Z, angle);
}

double VXGeometry3D::GetScaleX() const
{
    return ScaleOf(Axis::X);
}

void VXGeometry3D::SetScaleX(double scale)
{
    SetScaleOf(Axis::X, scale);
}

double VXGeometry3D::GetScaleY() const
{
    return ScaleOf(Axis::Y);
}

void VXGeometry3D::SetScaleY(double scale)
{
    SetScaleOf(Axis::Y, scale);
}

double VXGeometry3D::GetScaleZ() const
{
    return ScaleOf(Axis::Z);
}

void VXGeometry3D::SetScaleZ(double scale)
{
    SetScaleOf(Axis::Z, scale);
}

boost::shared_ptr<VXGeometry> VXGeometry3D::Mirror3D(const boost::shared_ptr<VXPoint3D>& first,
                                                     const boost::shared_ptr<VXPoint3D>& second,
                                                     const boost::shared_ptr<VXPoint3D>& third)
{
    const QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry || !first || !second || !third)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Mirror3D: no 3D geometry or a point is missing"));
        return {};
    }
    const QZR::QZGeometry3DFactory factory;
    // The unique_ptr owns the clone until a wrapper accepts it, so every early return below
    // deletes it.
    std::unique_ptr<QZR::QZGeometry3D> copy(factory.CloneGeometry(geometry));
    if (!copy)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("Mirror3D: the engine could not copy the geometry"));
        return {};
    }
    // Only the copy is reflected; this geometry is never changed, even when the reflection fails.
    if (!copy->Mirror3D(first->GetValue(), second->GetValue(), third->GetValue()))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Mirror3D: the engine could not reflect the copy"));
        return {};
    }
    // The new wrapper is created for this object's type. If no wrapper is made or it refuses the
    // copy, the unique_ptr deletes the copy.
    boost::shared_ptr<VXGeometry> mirrored = CreateGeometryByType(GetType());
    if (!mirrored || !mirrored->SetQZGeometry(copy.get()))
        return {};
    // The unique_ptr is released only after SetQZGeometry has succeeded, so the clone has exactly
    // one owner at any point.
    copy.release(); // the new wrapper owns it
    return mirrored;
}

void VXGeometry3D::Offset3D(double dx, double dy, double dz)
{
    if (QZR::QZGeometry3D* geometry = Geometry3D())
        geometry->Offset3D(dx, dy, dz);
}

void VXGeometry3D::Resize3D(const boost::shared_ptr<VXBoundingBox>& box)
{
    QZR::QZGeometry3D* geometry = Geometry3D();
    if (geometry && box)
        geometry->Resize3D(box->GetValue());
}

void VXGeometry3D::Rotate3D(const boost::shared_ptr<VXVector3D>& axis, double angle)
{
    QZR::QZGeometry3D* geometry = Geometry3D();
    if (geometry && axis)
        geometry->Rotate3D(axis->GetValue(), angle);
}

void VXGeometry3D::Inflate3D(double dx, double dy, double dz)
{
    if (QZR::QZGeometry3D* geometry = Geometry3D())
        geometry->Inflate3D(dx, dy, dz);
}

bool VXGeometry3D::SetQZGeometry(QZR::QZGeometry* geometry)
{
    if (!VXGeometry::SetQZGeometry(geometry))
        return false;
    // After the base accepts the geometry, a live view is pointed at the new geometry's
    // GetStyle(), or at null when the geometry is null.
    if (boost::shared_ptr<VXGeoStyle3D> view = m_styleView.lock())
        view->SetQZStyle(geometry ? geometry->GetStyle() : nullptr);
    return true;
}

QZR::QZGeometry3D* VXGeometry3D::Geometry3D() const
{
    // The cast yields null for a geometry that is not 3D, and every member treats that the same as
    // having no geometry.
    return dynamic_cast<QZR::QZGeometry3D*>(GetQZGeometry());
}

boost::shared_ptr<const FB::JSAPI> VXGeometry3D::Self() const
{
    // The result is null while no shared_ptr owns this object, because weak_from_this is empty
    // until then.
    return weak_from_this().lock();
}

double VXGeometry3D::RotationOf(Axis axis) const
{
    const QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return 0;
    const QZR::QZVector3d& r = geometry->GetRotation();
    // X selects x, Y selects y, and any other axis selects z.
    return axis == Axis::X ? r.x : axis == Axis::Y ? r.y : r.z;
}

void VXGeometry3D::SetRotationOf(Axis axis, double angle)
{
    QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return;
    // All three angles are read, one is replaced and all three are written back, so the other axes
    // keep their values. For example, (10, 20, 30) with SetRotationY(45) becomes (10, 45, 30).
    QZR::QZVector3d r = geometry->GetRotation();
    (axis == Axis::X ? r.x : axis == Axis::Y ? r.y : r.z) = angle;
    geometry->SetRotation(r.x, r.y, r.z);
}

double VXGeometry3D::ScaleOf(Axis axis) const
{
    const QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return 0;
    const QZR::QZVector3d& s = geometry->GetScale();
    return axis == Axis::X ? s.x : axis == Axis::Y ? s.y : s.z;
}

void VXGeometry3D::SetScaleOf(Axis axis, double scale)
{
    QZR::QZGeometry3D* geometry = Geometry3D();
    if (!geometry)
        return;
    // The same read, replace and write-back as for rotation, so scale (1, 2, 3) with SetScaleZ(5)
    // becomes (1, 2, 5).
    QZR::QZVector3d s = geometry->GetScale();
    (axis == Axis::X ? s.x : axis == Axis::Y ? s.y : s.z) = scale;
    geometry->SetScale(s.x, s.y, s.z);
}

boost::shared_ptr<VXGeoStyle3D> VXGeometry3D::MakeStyleView()
{
    auto view = boost::make_shared<VXGeoStyle3D>();
    // This relies on GetStyle3D having already checked Geometry3D() for null. m_styleView is weak,
    // so the wrapper does not keep its own view alive.
    view->SetQZStyle(Geometry3D()->GetStyle3D()); // its own new style goes
    view->SetHolder(Self());
    m_styleView = view;
    m_styleViewMade = true;
    return view;
}

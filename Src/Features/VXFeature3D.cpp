/*
 * Wraps an engine 3D render object for scripts. By default it is a new KML feature; it can also be
 * swapped through a handle, or only viewed without being owned. Most accessors act only on kind 2
 * (KML feature) or kinds 5 to 9, and return empty values otherwise. m_geometry caches a wrapper of
 * the engine geometry and is dropped whenever the object changes. A layer link (m_layer, m_id)
 * makes visibility changes reach the layer's object set too.
 */
#include "Features/VXFeature3D.h"

#include "Camera/VXCamera.h"
#include "Conversions.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXGeometry.h"

#include <KoGeometry/QZFeature.h>
#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZKmlFactory.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZLayer3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <set>

namespace
{
// The kind a KML feature reports; description, camera and giving a geometry work only on this
// kind.
constexpr int kKmlFeatureKind = 2;

// Kinds 5 to 9 inclusive carry a render feature with an identifier, like kind 2.
bool IsRenderFeatureKind(int kind)
{
    return kind >= 5 && kind <= 9;
}
} // namespace

VXFeature3D::VXFeature3D()
{
    // Without a KML factory no object is made, and every accessor then gives its empty value (ID
    // -1, type 0, empty strings).
    if (QZR::QZKmlFactory* factory = QZR::QZKmlFactory::GetKmlFactory())
        m_object.Reset(factory->CreateKmlFeature());
    RegisterNames();
}

// Starts with no engine object; the script names are still registered.
VXFeature3D::VXFeature3D(NoObject)
{
    RegisterNames();
}

void VXFeature3D::RegisterNames()
{
    using S = VXFeature3D;
    using E = QZR::QZRenderObject3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Identity and content.
            r.GetSet("ID", &S::GetID, &S::SetID);
            r.GetSet("Geometry", &S::GetGeometry, &S::SetGeometry);
            r.Get("Type", &S::GetType);
            r.GetSet("Description", &S::GetDescription, &S::SetDescription);
            r.GetSet("Name", &S::GetName, &S::SetName);
            // Display.
            r.GetSet("IsVisible", &S::Read<&E::IsVisible>, &S::SetVisible);
            r.GetSet("Camera", &S::GetCamera, &S::SetCamera);
            r.GetSet("VisibleDistance", &S::GetVisibleDistance, &S::SetVisibleDistance);
            r.Method("UpdateData", &S::UpdateData);
            // Copies and the engine object.
            r.Method("Clone", &S::Clone);
            r.Method("GetQZRenderObject", &S::GetQZRenderObject);
            r.Method("SetQZRenderObject", &S::SetQZRenderObject);
            r.Method("SetAutoRelease", &S::SetAutoRelease);
            r.Method("GetAutoRelease", &S::GetAutoRelease);
        });
}

VXFeature3D::~VXFeature3D()
{
    // The cached geometry may show the engine object's geometry: it goes first.
    m_geometry.reset();
}

// withoutID also admits kinds 12 and 16, but only for reading their geometry. So a kind 12 object
// reads "ID" as -1, yet "Geometry" can still wrap its engine geometry.
QZR::QZRenderFeature* VXFeature3D::RenderFeature(bool withoutID) const
{
    QZR::QZRenderObject3D* object = m_object.Get();
    if (!object)
        return nullptr;
    const int kind = object->GetKind();
    if (kind == kKmlFeatureKind || IsRenderFeatureKind(kind) ||
        (withoutID && (kind == 12 || kind == 16)))
        return object->GetRenderFeature();
    return nullptr;
}

int VXFeature3D::GetID() const
{
    const QZR::QZRenderFeature* feature = RenderFeature(false);
    return feature ? feature->GetID() : -1;
}

void VXFeature3D::SetID(int id)
{
    if (QZR::QZRenderFeature* feature = RenderFeature(false))
        feature->SetID(id);
}

// Wraps the engine geometry once and returns the same object on later calls, until a new object is
// reset or viewed.
boost::shared_ptr<VXGeometry> VXFeature3D::GetGeometry()
{
    if (!m_geometry)
    {
        const QZR::QZRenderFeature* feature = RenderFeature(true);
        if (feature && feature->GetGeometry())
        {
            m_geometry = WrapGeometry(feature->GetGeometry());
            // A view: it reaches nothing once the engine object lets the geometry go. It does
            // not keep this feature alive, which keeps it.
            if (m_geometry)
                m_geometry->SetAutoRelease(false);
        }
    }
    return m_geometry;
}

void VXFeature3D::SetGeometry(const boost::shared_ptr<VXGeometry>& geometry)
{
    QZR::QZRenderObject3D* object = m_object.Get();
    // Only an owning geometry that differs from the cached one is taken.
    if (!geometry || !object || !geometry->GetAutoRelease() || geometry == m_geometry)
        return;
    // A KML feature takes a geometry only while it has no render feature and nothing cached, so
    // once per engine object.
    if (RenderFeature(false) || m_geometry || object->GetKind() != kKmlFeatureKind)
        return;
    const QZR::QZGeometry* engineGeometry = geometry->GetQZGeometry();
    if (!engineGeometry || !engineGeometry->IsValid())
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Feature3D Geometry: the geometry is not valid"));
        return;
    }
    m_geometry = geometry;
    object->SetGeometry(engineGeometry);
    // The identifier is set after the engine geometry is handed over, because SetID reaches the
    // record through the render feature this creates.
    object->SetUpdateState(false);
    SetID(engineGeometry->GetID());
    if (QZR::QZRenderFeature* feature = object->GetRenderFeature())
    {
        // The record reads as unmodified, and takes the layer of the related object when there is
        // one.
        feature->GetFeature()->SetModified(false);
        if (const QZR::QZRenderObject3D* related = object->GetRelatedObject())
            feature->SetLayerID(related->GetLayerID());
    }
}

std::string VXFeature3D::GetDescription() const
{
    const QZR::QZRenderObject3D* object = m_object.Get();
    if (!object || object->GetKind() != kKmlFeatureKind)
        return std::string();
    return UnicodeToStdString(object->GetDescription());
}

void VXFeature3D::SetDescription(const std::string& text)
{
    QZR::QZRenderObject3D* object = m_object.Get();
    if (object && object->GetKind() == kKmlFeatureKind)
        object->SetDescription(StdStringToUnicode(text));
}

std::string VXFeature3D::GetName() const
{
    const QZR::QZRenderObject3D* object = m_object.Get();
    return object ? UnicodeToStdString(object->GetName()) : std::string();
}

void VXFeature3D::SetName(const std::string& name)
{
    if (QZR::QZRenderObject3D* object = m_object.Get())
        object->SetName(StdStringToUnicode(name));
}

// With a layer link, the layer's object m_id is shown or hidden too (1 or 0).
void VXFeature3D::SetVisible(bool visible)
{
    if (QZR::QZRenderObject3D* object = m_object.Get())
        object->SetVisible(visible);
    if (QZR::QZLayer3D* layer = m_layer.Get())
        layer->SetObjectsVisible(std::set<int>{m_id}, visible ? 1 : 0);
}

int VXFeature3D::GetType() const
{
    const QZR::QZRenderObject3D* object = m_object.Get();
    return object ? object->GetKind() : 0;
}

// Returns a copy of the camera state; changing it reaches the feature only through "Camera" again.
boost::shared_ptr<VXCamera> VXFeature3D::GetCamera() const
{
    const QZR::QZRenderObject3D* object = m_object.Get();
    if (!object || object->GetKind() != kKmlFeatureKind || !object->GetCamera())
        return nullptr;
    auto camera = boost::make_shared<VXCamera>();
    camera->GetCameraState() = *object->GetCamera();
    return camera;
}

void VXFeature3D::SetCamera(const boost::shared_ptr<VXCamera>& camera)
{
    QZR::QZRenderObject3D* object = m_object.Get();
    if (camera && object && object->GetKind() == kKmlFeatureKind)
        object->SetCamera(&camera->GetCameraState());
}

double VXFeature3D::GetVisibleDistance() const
{
    const QZR::QZRenderObject3D* object = m_object.Get();
    return object ? object->GetVisibleDistance() : 0.0;
}

void VXFeature3D::SetVisibleDistance(double distance)
{
    if (QZR::QZRenderObject3D* object = m_object.Get())
        object->SetVisibleDistance(distance);
}

// Sets the object's update state to false, as giving a geometry does.
void VXFeature3D::UpdateData()
{
    if (QZR::QZRenderObject3D* object = m_object.Get())
        object->SetUpdateState(false);
}

boost::shared_ptr<VXFeature3D> VXFeature3D::Clone()
{
    // The copy is always built as a new KML feature. Only a geometry already cached (given or
    // read) is cloned, and the identifier comes only from that geometry.
    auto copy = boost::make_shared<VXFeature3D>();
    if (m_geometry)
    {
        if (boost::shared_ptr<VXGeometry> geometry = m_geometry->Clone())
            copy->SetGeometry(geometry);
    }
    const QZR::QZRenderObject3D* from = m_object.Get();
    QZR::QZRenderObject3D* to = copy->m_object.Get();
    if (!from || !to)
        return copy;
    const int kind = from->GetKind();
    if (kind == kKmlFeatureKind)
    {
        to->SetDescription(from->GetDescription());
        to->SetName(from->GetName());
        to->SetVisibleDistance(from->GetVisibleDistance());
        // The update state is copied after SetGeometry set it to false, so the source's state
        // wins.
        to->SetUpdateState(from->GetUpdateState());
        to->SetCamera(from->GetCamera());
        to->SetVisible(from->IsVisible());
    }
    else if (IsRenderFeatureKind(kind))
    {
        to->SetName(from->GetName());
        to->SetVisibleDistance(from->GetVisibleDistance());
        to->SetUpdateState(from->GetUpdateState());
        to->SetVisible(from->IsVisible());
    }
    return copy;
}

// The handle can be given to another wrapper's "SetQZRenderObject".
int32_t VXFeature3D::GetQZRenderObject() const
{
    return EngineHandles::ToHandle(m_object.Get());
}

void VXFeature3D::SetQZRenderObject(int32_t handle)
{
    QZR::QZRenderObject3D* object = nullptr;
    // Handle 0 detaches the object. A handle with no live object is logged and leaves the object
    // unchanged.
    if (handle != 0)
    {
        object = EngineHandles::FromHandle<QZR::QZRenderObject3D>(handle);
        if (!object)
        {
            QZ_LOG(400,
                   PLTX::PltxUnicodeString("SetQZRenderObject: no live feature behind the handle"));
            return;
        }
    }
    ResetQZRenderObject(object);
}

void VXFeature3D::ResetQZRenderObject(QZR::QZRenderObject3D* object)
{
    // The cached geometry may show the old object's geometry, so it goes before the object is
    // replaced.
    m_geometry.reset();
    m_object.Reset(object);
}

void VXFeature3D::SetAutoRelease(bool owned)
{
    // SetOwned fails for an object that is only viewed; ownership is then left unchanged and the
    // failure is logged.
    if (!m_object.SetOwned(owned))
        QZ_LOG(300, PLTX::PltxUnicodeString("SetAutoRelease: the feature only shows its object"));
}

bool VXFeature3D::GetAutoRelease() const
{
    return m_object.IsOwned();
}

void VXFeature3D::ViewQZRenderObject(QZR::QZRenderObject3D* object)
{
    m_geometry.reset();
    // Shows the object without owning it.
    m_object.View(object);
}

QZR::QZRenderObject3D* VXFeature3D::GetQZRenderObject3D() const
{
    return m_object.Get();
}

QZR::QZKmlFeature3D* VXFeature3D::GetQZFeature() const
{
    // Null when the object is no KML feature.
    return dynamic_cast<QZR::QZKmlFeature3D*>(m_object.Get());
}

void VXFeature3D::SetLayer3D(QZR::QZLayer3D* layer, int id)
{
    // m_id is the object's number within the layer; "IsVisible" uses it to change the layer's
    // object set.
    m_layer.Reset(layer);
    m_id = id;
}

QZR::QZLayer3D* VXFeature3D::GetLayer3D() const
{
    return m_layer.Get();
}

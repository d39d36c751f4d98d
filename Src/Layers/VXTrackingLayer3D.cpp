/*
 * Exposes the scene's tracking layer to the page. The engine layer is fetched again through the
 * scene link on every call, so the object follows the scene's current layer and does nothing while
 * detached. Add hands the geometry and its tag to the item list together with two callbacks, one
 * given the engine geometry and one given the item made; both build a short-lived VXSymbolSupport
 * from the server address and the scene's render parameters to fetch and apply 3D line, marker or
 * fill symbols. Visibility, editability and hit testing also go through the scene.
 */
#include "Layers/VXTrackingLayer3D.h"

#include "Conversions.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint.h"
#include "Layers/VXSymbolSupport.h"

#include <KoGeometry/QZGeoLine.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZRenderTarget.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <KoToolkit/QZStyle.h>

VXTrackingLayer3D::VXTrackingLayer3D(const SceneLink& scene) : m_scene(scene)
{
    using S = VXTrackingLayer3D;
    using E = QZR::QZTrackingLayer3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Layer.
            r.Get("Count", &S::Read<&E::GetCount>);
            // The engine reports its layer flags as unsigned char, which are converted to bool for
            // the page.
            r.GetSet("IsVisible",
                     &S::Read<&E::GetVisible, &Converted<bool, unsigned char>>,
                     &S::SetVisible);
            r.GetSet("IsSelectable",
                     &S::Read<&E::GetSelectable, &Converted<bool, unsigned char>>,
                     &S::Write<&E::SetSelectable>);
            r.GetSet("IsEditable",
                     &S::Read<&E::GetEditable, &Converted<bool, unsigned char>>,
                     &S::SetEditable);
            // Items.
            r.Method("get_Item", &S::GetItem);
            r.Method("set_Item", &S::SetItem);
            r.Method("get_ItemVisible", &S::GetItemVisible);
            r.Method("set_ItemVisible", &S::SetItemVisible);
            r.Method("Add", &S::Add);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("RemoveAt", &S::RemoveAt);
            // Tags, drawing and picking.
            r.Method("GetTag", &S::GetTag);
            r.Method("SetTag", &S::SetTag);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("Refresh", &S::Refresh);
            r.Method("HitTest", &S::HitTest);
        });
}

VXTrackingLayer3D::~VXTrackingLayer3D() = default;

QZR::QZTrackingLayer3D* VXTrackingLayer3D::EngineLayer() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetTrackingLayer3D() : nullptr;
}

void VXTrackingLayer3D::SetEditable(bool editable)
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    if (!scene)
        return;
    // The scene's flag is changed first; the editor window, when there is one, then sets its edit
    // environment again after the change.
    scene->SetTrackingLayerEditable(editable);
    if (QZR::QZSceneEditorWnd* window = m_scene.GetSceneEditorWnd())
        window->SetEditEnvironment();
}

bool VXTrackingLayer3D::GetItemVisible(int position) const
{
    const QZR::QZTrackingLayer3D* layer = EngineLayer();
    const QZR::QZRenderObject* item = layer ? layer->GetAt(position) : nullptr;
    // A missing layer or a null item at the position reads as hidden.
    return item && item->IsVisible();
}

void VXTrackingLayer3D::SetItemVisible(int position, bool visible)
{
    const QZR::QZTrackingLayer3D* layer = EngineLayer();
    if (QZR::QZRenderObject* item = layer ? layer->GetAt(position) : nullptr)
        item->SetVisible(visible);
}

int VXTrackingLayer3D::Add(const boost::shared_ptr<VXGeometry>& object, const std::string& tag)
{
    // While detached, the item list is given a null layer.
    return m_items.Add(
        EngineLayer(),
        object,
        StdStringToUnicode(tag),
        [this](QZR::QZGeometry* geometry) { LoadLineSymbolOfGeometry(geometry); },
        [this](QZR::QZRenderObject* item) { LoadSymbolsOfFeature(item); });
}

void VXTrackingLayer3D::Refresh()
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    QZR::QZTrackingLayer3D* layer = EngineLayer();
    if (!layer)
        return;
    // The layer is refreshed and then updated with the scene's render parameters, in that order.
    layer->Refresh(false);
    layer->Update(scene->GetRenderParam());
}

int VXTrackingLayer3D::HitTest(const boost::shared_ptr<VXPoint>& pixel) const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    const QZR::QZTrackingLayer3D* layer = EngineLayer();
    // A pixel, a layer and a render target are all needed; otherwise -1.
    if (!pixel || !layer || !scene->GetRenderTarget())
        return -1;
    const auto width = static_cast<unsigned int>(scene->GetRenderTarget()->GetWidth());
    const auto height = static_cast<unsigned int>(scene->GetRenderTarget()->GetHeight());
    // A zero width or height would make the division below meaningless, so it gives -1.
    if (width == 0 || height == 0)
        return -1;
    // The pixel is scaled to a fraction of the target: x = 400 on an 800-wide target gives 0.5.
    const double x = static_cast<float>(pixel->GetX()) / static_cast<float>(width);
    const double y = static_cast<float>(pixel->GetY()) / static_cast<float>(height);
    return layer->HitTest(scene->GetRenderParam(), PLTX::PltxPoint2D(x, y), 1.0);
}

void VXTrackingLayer3D::LoadLineSymbolOfGeometry(QZR::QZGeometry* geometry) const
{
    // Only 3D line geometries whose style has a non-zero line style go on to the library fetch.
    if (!geometry || geometry->GetType() != QZR::QZGeoLine3D::kType)
        return;
    QZR::QZStyle* style = geometry->GetStyle();
    if (!style || style->GetLineStyle() == 0)
        return;
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    // The support object lives for this call only; while detached it gets null render parameters.
    VXSymbolSupport support(m_serverAddress, scene ? scene->GetRenderParam() : nullptr);
    support.LoadLineSymbol(style);
}

void VXTrackingLayer3D::LoadSymbolsOfFeature(QZR::QZRenderObject* item) const
{
    auto* feature = dynamic_cast<QZR::QZRenderFeature*>(item);
    QZR::QZGeometry3D* geometry = feature ? feature->GetInestGeometry3D() : nullptr;
    const QZR::QZStyle* style = geometry ? geometry->GetStyle3D() : nullptr;
    // A style whose marker, line and fill styles are all 0 has nothing to load.
    if (!style ||
        (style->GetMarkerStyle() == 0 && style->GetLineStyle() == 0 && style->GetFillStyle() == 0))
        return;
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    VXSymbolSupport support(m_serverAddress, scene ? scene->GetRenderParam() : nullptr);
    // The values 1 and 5 share their cases with the 3D point and 3D region kinds; the line and
    // region cases act only when the feature is also the matching render class, and any other type
    // loads nothing.
    switch (geometry->GetType())
    {
    case 1:
    case QZR::QZGeoPoint3D::kType:
        support.LoadMarkerSymbol(feature);
        break;
    case QZR::QZGeoLine::kType:
    case QZR::QZGeoLine3D::kType:
        if (auto* line = dynamic_cast<QZR::QZRenderLine3D*>(feature))
            support.DownloadLineSymbol(line);
        break;
    case 5:
    case QZR::QZGeoRegion3D::kType:
        if (auto* region = dynamic_cast<QZR::QZRenderRegion3D*>(feature))
            support.LoadFillSymbol(region);
        break;
    default:
        break;
    }
}

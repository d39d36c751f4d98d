/*
 * Wraps the scene's engine screen layer for the page and registers its script names in the
 * constructor. Every member first fetches the engine layer through the scene link, so a detached
 * scene turns each call into its failure value. Items are added and tracked through m_items.
 * Selection works on engine geometry identifiers: a script reference becomes a list position, the
 * position becomes that item's render feature and its geometry's ID, and the engine selection
 * stores that ID.
 */
#include "Layers/VXScreenLayer3D.h"

#include "Conversions.h"
#include "Geometry/VXGeometry.h"

#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZLayer3Ds.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZScene3D.h>
#include <KoScene/QZScreenLayer3D.h>
#include <KoScene/QZSelection3D.h>
#include <KoSceneEditor/QZSceneEditorWnd.h>
#include <set>

VXScreenLayer3D::VXScreenLayer3D(const SceneLink& scene) : m_scene(scene)
{
    using S = VXScreenLayer3D;
    using E = QZR::QZScreenLayer3D;
    // Each name maps a script property or method onto a member; GetSet pairs a reader with a
    // writer, and the IsVisible reader converts the engine's unsigned char flag to bool.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Layer and units.
            r.Get("Count", &S::Read<&E::GetCount>);
            r.GetSet("IsVisible",
                     &S::Read<&E::GetVisible, &Converted<bool, unsigned char>>,
                     &S::SetVisible);
            r.GetSet("XUnit", &S::GetXUnit, &S::SetXUnit);
            r.GetSet("YUnit", &S::GetYUnit, &S::SetYUnit);
            // Items.
            r.Method("get_Item", &S::GetItem);
            r.Method("set_Item", &S::SetItem);
            r.Method("Add", &S::Add);
            r.Method("RemoveAll", &S::RemoveAll);
            r.Method("RemoveAt", &S::RemoveAt);
            r.Method("GetTag", &S::GetTag);
            r.Method("SetTag", &S::SetTag);
            // Selection, drawing and viewports.
            r.Method("SetSelected", &S::SetSelected);
            r.Method("IsSelected", &S::IsSelected);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("Refresh", &S::Refresh);
            r.Method("SetObjsVisibleInViewport", &S::SetObjsVisibleInViewport);
            r.Method("GetObjVisibleInViewport", &S::GetObjVisibleInViewport);
        });
}

VXScreenLayer3D::~VXScreenLayer3D() = default;

// Looked up on every call rather than cached, so the object follows the scene's current screen
// layer and gets null as soon as the scene link has none.
QZR::QZScreenLayer3D* VXScreenLayer3D::EngineLayer() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetScreenLayer3D() : nullptr;
}

VXScreenCoordinateUnit VXScreenLayer3D::GetXUnit() const
{
    const QZR::QZScreenLayer3D* layer = EngineLayer();
    // The engine's unsigned code is cast to int unchanged; 0 also stands for a missing layer.
    return layer ? static_cast<int>(layer->GetXUnit()) : 0;
}

void VXScreenLayer3D::SetXUnit(int unit)
{
    if (QZR::QZScreenLayer3D* layer = EngineLayer())
        layer->SetXUnit(static_cast<unsigned int>(unit));
}

VXScreenCoordinateUnit VXScreenLayer3D::GetYUnit() const
{
    const QZR::QZScreenLayer3D* layer = EngineLayer();
    return layer ? static_cast<int>(layer->GetYUnit()) : 0;
}

void VXScreenLayer3D::SetYUnit(int unit)
{
    if (QZR::QZScreenLayer3D* layer = EngineLayer())
        layer->SetYUnit(static_cast<unsigned int>(unit));
}

int VXScreenLayer3D::Add(const boost::shared_ptr<VXGeometry>& object, const std::string& tag)
{
    // The engine layer is passed even when null, leaving the list to give the failure value.
    return m_items.Add(EngineLayer(), object, StdStringToUnicode(tag));
}

bool VXScreenLayer3D::ItemID(int position, int& id) const
{
    const QZR::QZScreenLayer3D* layer = EngineLayer();
    // Only render features carry a geometry; any other kind of item, or no item, makes the cast
    // null, so the lookup fails and leaves id untouched.
    const auto* item =
        layer ? dynamic_cast<QZR::QZRenderFeature*>(layer->GetAt(position)) : nullptr;
    const QZR::QZGeometry* geometry = item ? item->GetGeometry() : nullptr;
    if (!geometry)
        return false;
    id = geometry->GetID();
    return true;
}

void VXScreenLayer3D::SetSelected(const FB::variant& reference, bool selected)
{
    QZR::QZScreenLayer3D* layer = EngineLayer();
    // The position must also fall inside the tracked list, so engine items added outside this
    // object cannot be selected here.
    const int position = TrackingItemList::Position(layer, reference);
    if (!layer || position < 0 || position >= m_items.Size())
        return;
    int id = 0;
    if (ItemID(position, id))
    {
        QZR::QZSelection3D* selection = layer->GetSelection3D();
        if (selected)
        {
            // Clearing first keeps the selection to this one identifier; the layer is then made
            // editable and current, and the editor window, if any, takes up the new edit state.
            selection->RemoveAll();
            selection->Add(static_cast<uint32_t>(id));
            layer->SetEditable(true);
            if (QZR::QZLayer3Ds* layers = m_scene.GetQZScene3D()->GetLayer3Ds())
                layers->SetCurrentLayer(layer);
            if (QZR::QZSceneEditorWnd* window = m_scene.GetSceneEditorWnd())
                window->SetEditEnvironment();
        }
        else
        {
            // Only the first match found from position 0 is removed, one entry long.
            const int found = selection->FindID(static_cast<uint32_t>(id), 0);
            if (found >= 0)
                selection->RemoveAt(found, 1);
        }
    }
    // Runs whenever the layer and position are valid, even when the item had no geometry and the
    // selection was left alone.
    layer->UpdateSelection();
}

bool VXScreenLayer3D::IsSelected(const FB::variant& reference) const
{
    QZR::QZScreenLayer3D* layer = EngineLayer();
    const int position = TrackingItemList::Position(layer, reference);
    int id = 0;
    if (!layer || position < 0 || position >= m_items.Size() || !ItemID(position, id))
        return false;
    return layer->GetSelection3D()->FindID(static_cast<uint32_t>(id), 0) >= 0;
}

void VXScreenLayer3D::Refresh()
{
    QZR::QZScreenLayer3D* layer = EngineLayer();
    if (!layer)
        return;
    // The scene is non-null here because the layer was just obtained from it.
    layer->Refresh(false);
    layer->Update(m_scene.GetQZScene3D()->GetRenderParam());
}

void VXScreenLayer3D::SetObjsVisibleInViewport(const std::vector<int>& ids,
                                               bool visible,
                                               short viewport)
{
    if (QZR::QZScreenLayer3D* layer = EngineLayer())
        layer->SetObjsVisibleInViewport(std::set<int>(ids.begin(), ids.end()), visible, viewport);
}

bool VXScreenLayer3D::GetObjVisibleInViewport(int id, short viewport) const
{
    const QZR::QZScreenLayer3D* layer = EngineLayer();
    return layer && layer->GetObjVisibleInViewport(id, viewport);
}

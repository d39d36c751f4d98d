/*
 * Keeps the page's geometry objects of a tracking layer in step with the engine items, and moves
 * ownership of each engine geometry between the object and its item. Add hands a free object's
 * geometry to a new engine item, and ReleaseItem gives it back. Set, RemoveAt and RemoveAll call
 * ReleaseItem before they change the engine layer, and Set hands the geometry over again
 * afterwards. Positions in m_items are the engine's item positions, so each removal is made in the
 * engine and in the list together. The owner token made in the constructor marks this list's
 * claims in the handle registry.
 */
#include "Layers/TrackingItemList.h"

#include "Base/CollectionKey.h"
#include "Base/EngineHandles.h"
#include "Conversions.h"
#include "Geometry/VXGeometry.h"
#include "Geometry3D/VXGeoPlacemark.h"

#include <KoGeometry/QZFeature.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoPlacemark.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZTrackingLayer3D.h>
#include <KoToolkit/QZLogFile.h>
#include <string>

namespace
{
// Returns the feature behind an engine item, or null when the item is missing or is not a render
// feature.
QZR::QZFeature* FeatureAt(const QZR::QZTrackingLayer3D* layer, int position)
{
    auto* item = dynamic_cast<QZR::QZRenderFeature*>(layer->GetAt(position));
    return item ? item->GetFeature() : nullptr;
}
} // namespace

TrackingItemList::TrackingItemList() : m_token(EngineHandles::NewOwnerToken()) {}

TrackingItemList::~TrackingItemList() = default;

int TrackingItemList::Position(const QZR::QZTrackingLayer3D* layer, const FB::variant& reference)
{
    if (!layer)
        return -1;
    const std::optional<CollectionKey> key = CollectionKey::Parse(reference);
    if (!key)
        return -1;
    // A name becomes the position of the first item with that tag, searched from position 0 (-1
    // when none). An index is passed on unchecked.
    return key->IsName() ? layer->Find(StdStringToUnicode(*key->name), 0) : key->index;
}

void TrackingItemList::HandToItem(VXGeometry& object)
{
    object.SetAutoRelease(false);
    if (QZR::QZGeometry* geometry = object.GetQZGeometry())
        EngineHandles::Claim(geometry, m_token, false);
    // A placemark's inner geometry object also stops owning itself, but it is not claimed.
    if (object.GetType() == QZR::QZGeoPlacemark::kType)
    {
        if (auto placemark = dynamic_cast<VXGeoPlacemark*>(&object))
        {
            if (auto inner = placemark->GetGeometry())
                inner->SetAutoRelease(false);
        }
    }
}

int TrackingItemList::Add(QZR::QZTrackingLayer3D* layer,
                          const boost::shared_ptr<VXGeometry>& object,
                          const PLTX::PltxUnicodeString& tag,
                          const BeforeAdd& beforeAdd,
                          const AfterAdd& afterAdd)
{
    if (!layer || !object)
        return -1;
    QZR::QZGeometry* geometry = object->GetQZGeometry();
    // A non-owning object is either already listed here or owned elsewhere, so it is never added a
    // second time.
    if (!object->GetAutoRelease())
    {
        // Not free: only a geometry listed already is found again and re-tagged.
        for (int i = 0; geometry && i < Size(); ++i)
        {
            if (m_items[static_cast<uint32_t>(i)]->GetQZGeometry() == geometry)
            {
                layer->SetTagAt(i, tag);
                return i;
            }
        }
        return -1;
    }
    if (!geometry || !geometry->Is3D())
        return -1;
    // Ownership is handed over and the object listed only after the engine has accepted the item,
    // so a refused add leaves the object owning its geometry.
    if (beforeAdd)
        beforeAdd(geometry);
    QZR::QZRenderObject* item = layer->Add(geometry, tag);
    if (!item)
        return -1;
    if (afterAdd)
        afterAdd(item);
    HandToItem(*object);
    m_items.Add(object);
    // Returns the list's last position, which is taken as the position of the new engine item.
    return Size() - 1;
}

boost::shared_ptr<VXGeometry> TrackingItemList::Get(int position) const
{
    if (position < 0 || position >= Size())
        return {};
    return m_items[static_cast<uint32_t>(position)];
}

void TrackingItemList::ReleaseItem(QZR::QZTrackingLayer3D* layer, int position)
{
    if (position < 0 || position >= Size())
        return;
    // Dereferenced without a check: Add never lists a null object.
    VXGeometry& object = *m_items[static_cast<uint32_t>(position)];
    QZR::QZGeometry* geometry = object.GetQZGeometry();
    if (layer)
    {
        // Without a layer or a feature, the geometry is still unclaimed and the object made
        // owning.
        if (QZR::QZFeature* feature = FeatureAt(layer, position))
        {
            // Only the item's own geometry goes back to the object.
            if (feature->GetGeometry() != geometry)
                return;
            // The feature stops freeing the geometry, so only the object frees it from here on.
            feature->SetAutoReleaseGeometry(false);
        }
    }
    if (geometry)
        EngineHandles::Unclaim(geometry, m_token);
    object.SetAutoRelease(true);
}

void TrackingItemList::Set(QZR::QZTrackingLayer3D* layer,
                           int position,
                           const boost::shared_ptr<VXGeometry>& object)
{
    if (!layer)
        return;
    // Each refusal logs its reason and returns before anything changes.
    const auto refuse = [](const char* why)
    { QZ_LOG(300, PLTX::PltxUnicodeString("set_Item: ") + why + "; nothing changed"); };
    if (!object)
        return refuse("no geometry given");
    // A free object is added with "Add"; only the item's own object, changed by the page, is
    // written back.
    if (object->GetAutoRelease())
        return refuse("a geometry that owns itself is added with Add, not set");
    QZR::QZGeometry* geometry = object->GetQZGeometry();
    if (!geometry || !geometry->Is3D() || !geometry->IsValid())
        return refuse("the geometry is missing, not 3D or not valid");
    if (position < 0 || position >= Size())
        return refuse("no item at the reference");
    // Another item's object, or a geometry something else holds, would give the engine item a
    // geometry that has another owner.
    const QZR::QZFeature* feature = FeatureAt(layer, position);
    if (object != m_items[static_cast<uint32_t>(position)] || !feature ||
        feature->GetGeometry() != geometry)
        return refuse("only the item's own object can be written back");
    // The item takes its geometry again, so that the engine draws what the page changed.
    ReleaseItem(layer, position);
    layer->SetGeometryAt(position, geometry);
    if (QZR::QZFeature* updated = FeatureAt(layer, position))
        updated->SetAutoReleaseGeometry(true);
    HandToItem(*object);
}

bool TrackingItemList::RemoveAt(QZR::QZTrackingLayer3D* layer, int position)
{
    if (!layer || !IsEntryPosition(position, Size(), "RemoveAt"))
        return false;
    // The geometry is handed back before the engine removes the item, so the removal does not free
    // the object's geometry.
    ReleaseItem(layer, position);
    layer->RemoveAt(position, 1);
    m_items.RemoveAt(static_cast<uint32_t>(position));
    return true;
}

void TrackingItemList::RemoveAll(QZR::QZTrackingLayer3D* layer)
{
    if (!layer)
        return;
    // Every object gets its geometry back before the engine items are cleared.
    for (int i = 0; i < Size(); ++i)
        ReleaseItem(layer, i);
    layer->RemoveAll();
    m_items.RemoveAll();
}

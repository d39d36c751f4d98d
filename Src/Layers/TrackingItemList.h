#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/variant.h>
#include <functional>

namespace QZR
{
class QZGeometry;
class QZRenderObject;
class QZTrackingLayer3D;
} // namespace QZR
class VXGeometry;

/// The page's geometry objects of a tracking or screen layer, one per engine item in the
/// engine's item order, and the hand-over of their engine geometries.
///
/// While an object is listed its engine geometry belongs to the engine item (the object's
/// ownership flag is down and the list holds the geometry in the handle registry, so no other
/// wrapper can take it); when it leaves the layer the object owns its geometry again. The inner
/// geometry of a placemark stays with the placemark. Every operation takes the engine layer and
/// does nothing (giving its failure value) when it is null.
class TrackingItemList
{
public:
    /// Called with the engine geometry before it is added, and with the new item after.
    using BeforeAdd = std::function<void(QZR::QZGeometry*)>;
    using AfterAdd = std::function<void(QZR::QZRenderObject*)>;

    TrackingItemList();
    /// Lets the objects go; their geometries stay with the engine items.
    ~TrackingItemList();
    TrackingItemList(const TrackingItemList&) = delete;
    TrackingItemList& operator=(const TrackingItemList&) = delete;

    /// Number of listed objects.
    int Size() const { return static_cast<int>(m_items.GetSize()); }
    /// The position an item reference names: a text is a tag found by the engine, anything
    /// else a position; -1 for a value that is neither or without an engine layer.
    static int Position(const QZR::QZTrackingLayer3D* layer, const FB::variant& reference);

    /// Adds the object's geometry as a new item with the tag, or re-tags the item of a listed
    /// object's geometry; the position, or -1 for null, a geometry that is missing, not 3D,
    /// owned elsewhere and not listed, or refused by the engine.
    int Add(QZR::QZTrackingLayer3D* layer,
            const boost::shared_ptr<VXGeometry>& object,
            const PLTX::PltxUnicodeString& tag,
            const BeforeAdd& beforeAdd = {},
            const AfterAdd& afterAdd = {});
    /// The listed object at the position; null outside 0 to Size() - 1.
    boost::shared_ptr<VXGeometry> Get(int position) const;
    /// Re-sets the item at the position with the geometry of its own object, written back after
    /// the page changed it; the object stays non-owning. Anything else (a free object, another
    /// item's object, a geometry held elsewhere, a position outside the list) changes nothing
    /// and is logged.
    void
    Set(QZR::QZTrackingLayer3D* layer, int position, const boost::shared_ptr<VXGeometry>& object);
    /// Removes the item at the position; false when nothing was removed.
    bool RemoveAt(QZR::QZTrackingLayer3D* layer, int position);
    /// Removes every item; their objects own their geometries again.
    void RemoveAll(QZR::QZTrackingLayer3D* layer);
    /// The engine item lets its geometry go and the listed object at the position owns it again.
    void ReleaseItem(QZR::QZTrackingLayer3D* layer, int position);

private:
    // The object's geometry now belongs to the engine item.
    void HandToItem(VXGeometry& object);

    PLTX::PltxArray<boost::shared_ptr<VXGeometry>> m_items;
    uint64_t m_token;
};

#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoScene/QZLayer3D.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZGeometry;
class QZRenderFeature;
class QZRenderObject;
class QZRenderParam;

/// The tracking layer every scene holds: temporary 3D geometries the page draws into the scene,
/// stored in no data set, each an item (`QZRenderFeature`) named by a tag. An item's feature
/// owns its geometry until its switch is turned off. The scene makes the layer and deletes it
/// with itself.
class QZTrackingLayer3D : public QZLayer3D
{
public:
    QZTrackingLayer3D();
    ~QZTrackingLayer3D() override;

    /// Appends an item over the geometry, named by the tag; the new item, or null (nothing
    /// kept) for a null or invalid geometry, one listed already, or while the refusal switch is
    /// on. Recorded in the call journal.
    virtual QZRenderObject* Add(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag);
    /// The item at the position; null outside 0 to GetCount() - 1.
    QZRenderObject* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    /// The identifiers among `ids` that an item's geometry has: the objects a tracking layer
    /// holds and selects.
    std::vector<uint32_t> HeldObjects(const std::vector<uint32_t>& ids) const override;
    /// Position of the first item named by the tag, searching from `start`; -1 when none is.
    int Find(const PLTX::PltxUnicodeString& tag, int start) const;
    /// Names the item at the position; nothing outside the list.
    void SetTagAt(int index, const PLTX::PltxUnicodeString& tag);
    /// Gives the item at the position the geometry, deleting its former one while its feature
    /// owns it; nothing outside the list. Recorded in the call journal.
    virtual void SetGeometryAt(int index, QZGeometry* geometry);
    /// Deletes `count` items from the position (as many as there are); nothing out of range.
    /// Recorded in the call journal.
    virtual void RemoveAt(int index, int count);
    /// Deletes every item. Recorded in the call journal.
    void RemoveAll();
    /// The item under the point (fractions of the view, 0 to 1) within the tolerance: the
    /// stand-in draws nothing, so nothing is ever under a point and the answer is -1. Recorded
    /// in the call journal as "QZTrackingLayer3D::HitTest(x,y,tolerance)".
    int HitTest(QZRenderParam* param, const PLTX::PltxPoint2D& point, double tolerance) const;

    /// Makes every Add refuse its geometry (true) or take it again (false); for tests.
    static void SetAddRefused(bool refused);

protected:
    /// Appends an item over the geometry, as Add does without the journal.
    QZRenderObject* AddItem(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag);
    /// Puts the geometry into the item, as SetGeometryAt does without the journal.
    void SetItemGeometry(int index, QZGeometry* geometry);
    /// Deletes the items, as RemoveAt does without the journal.
    void RemoveItems(int index, int count);

private:
    std::vector<std::unique_ptr<QZRenderFeature>> m_items;
};

} // namespace QZR

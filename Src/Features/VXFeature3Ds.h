#pragma once

#include "Features/VXFeature3D.h"

#include <KoScene/QZKmlContainer3D.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/variant.h>
#include <vector>

/// The page's object of a folder of 3D features: one object per feature or sub-folder of an
/// engine KML folder, in the folder's order. A new object makes and owns an empty folder; a
/// layer points one at its own folder without owning it. It answers the feature's script names
/// for the folder itself (no identifier, geometry or visible distance) and adds a list of its
/// children.
///
/// Children stand in the list without owning their engine objects (the folder does); a child
/// removed from the list owns its engine object again, and a feature added must own its engine
/// object and hands it to the folder. Indexes outside the list give null or false.
class VXFeature3Ds : public VXFeature3D
{
public:
    /// Over a new empty folder of its own (none when the engine has no KML factory).
    VXFeature3Ds();
    ~VXFeature3Ds() override;

    int GetID() const override;
    void SetID(int id) override;
    /// A new empty geometry object on every read.
    boost::shared_ptr<VXGeometry> GetGeometry() override;
    void SetGeometry(const boost::shared_ptr<VXGeometry>& geometry) override;
    std::string GetDescription() const override;
    void SetDescription(const std::string& text) override;
    boost::shared_ptr<VXCamera> GetCamera() const override;
    void SetCamera(const boost::shared_ptr<VXCamera>& camera) override;
    double GetVisibleDistance() const override;
    void SetVisibleDistance(double distance) override;
    void UpdateData() override;
    /// A new empty feature (not a copy of the folder).
    boost::shared_ptr<VXFeature3D> Clone() override;
    /// Lets the children go (a child of an owned folder loses its object), then shows the
    /// folder behind the handle and lists its items; an unknown, stale or non-folder handle
    /// changes nothing.
    void SetQZRenderObject(int32_t handle) override;
    /// Shows `object` (a folder, else none) from now on as a view and lists its items.
    void ViewQZRenderObject(QZR::QZRenderObject3D* object) override;

    /// "Count": the number of children listed.
    int GetCount() const;
    /// "IsEmpty": true when the engine folder holds no item.
    bool IsEmpty() const;
    /// "get_Item": the child at the index, or of the first item of this folder with the name
    /// (letter case counts; sub-folders are not searched, "FindFeature3D" searches them). A name
    /// no item has gives a new empty feature (ID -1, Name ""), an index outside the list null;
    /// either miss is logged as a warning. Its class is `VXFeature3D` or, for a folder,
    /// `VXFeature3Ds`.
    boost::shared_ptr<VXFeature3D> GetItem(const FB::variant& key);
    /// "Add": appends an owning feature, which hands its engine object to the folder; true
    /// also when it is listed already, false for a view or null.
    bool Add(const boost::shared_ptr<VXFeature3D>& feature);
    /// "Insert": puts an owning feature before the item at the index (0 to the item count
    /// minus 1); false otherwise.
    bool Insert(int index, const boost::shared_ptr<VXFeature3D>& feature);
    /// "RemoveAll": every child owns its engine object again; the folder is emptied.
    void RemoveAll();
    /// "RemoveAt": the child at the index owns its engine object again and leaves the list;
    /// false for an index outside the list.
    bool RemoveAt(int index);
    /// "Exchange": swaps two items of the folder and their children; false outside the folder.
    bool Exchange(int first, int second);
    /// "IndexOf": the position in the folder of the first item with the name (case counts);
    /// -1 when none has it.
    int IndexOf(const std::string& name) const;
    /// "FindFeature3D": the first child with the name (a string key, any case) or the ID (a
    /// number key, features only); mode 0 also searches the sub-folders in order. A new empty
    /// feature when none matches or for another mode; either miss is logged as a warning.
    boost::shared_ptr<VXFeature3D> FindFeature3D(const FB::variant& key, int mode);

    /// The engine folder; null when there is none or it no longer exists.
    QZR::QZKmlContainer3D* GetQZContainer() const;
    /// Makes one object per feature (not of feature type 5) and per sub-folder of the engine
    /// folder, in its order, none owning what it shows; sub-folders are filled the same way.
    void RefreshItems();
    /// The children as of the last refresh and the changes made through this object.
    const std::vector<boost::shared_ptr<VXFeature3D>>& GetItems() const { return m_items; }

private:
    // Detaches every child from its engine object, as the folder's object goes away.
    void DropItems();
    // Takes the child at the index out of the folder: its position is emptied and the child
    // owns its engine object again.
    void DetachItem(int index);
    boost::shared_ptr<VXFeature3D> Find(const FB::variant& key, int mode) const;

    std::vector<boost::shared_ptr<VXFeature3D>> m_items;
};

#pragma once

#include "Layers/VXFeature3D.h"

#include <KoScene/QZKmlContainer3D.h>
#include <boost/shared_ptr.hpp>
#include <vector>

/// The page's object of a folder of 3D features: one object per feature or sub-folder of an
/// engine KML folder, in the folder's order. A new object makes and owns an empty folder; a
/// layer points one at its own folder without owning it. Its script names come with the
/// feature objects; the layers use what is here.
class VXFeature3Ds : public VXFeature3D
{
public:
    VXFeature3Ds();
    ~VXFeature3Ds() override;

    /// Points the object at another engine folder (null allowed); the current one is deleted
    /// when owned. The children are made anew (none for null).
    void SetQZContainer(QZR::QZKmlContainer3D* container);
    /// The engine folder; null when there is none or it no longer exists.
    QZR::QZKmlContainer3D* GetQZContainer() const;
    /// The ownership of the folder and of the base's feature.
    void SetAutoRelease(bool owned) override;
    /// Makes one object per feature (not of feature type 5) and per sub-folder of the engine
    /// folder, in its order, none owning what it shows; sub-folders are filled the same way.
    void RefreshItems();
    /// The children as of the last refresh.
    const std::vector<boost::shared_ptr<VXFeature3D>>& GetItems() const { return m_items; }

private:
    std::vector<boost::shared_ptr<VXFeature3D>> m_items;
    EngineHolder<QZR::QZKmlContainer3D> m_container;
};

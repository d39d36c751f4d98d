#pragma once

#include "Base/EngineHolder.h"

#include <KoGeometry3D/QZGeoModel.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXMesh;

/// The mesh list of one engine model (QZGeoModel), a view that keeps the model's wrapper alive
/// and never owns the model. Meshes handed to it must come from owning wrappers, which become
/// views, with their owning material; the model owns both from then on and its box grows to
/// take in the mesh. Once the model's engine object is gone (replaced by a load or by the
/// page) the list reads empty and changes nothing.
class VXMeshes : public FB::JSAPIAuto
{
public:
    /// A view of `model`, keeping `holder` (the model's wrapper) alive.
    VXMeshes(const boost::shared_ptr<const FB::JSAPI>& holder, QZR::QZGeoModel* model);
    ~VXMeshes() override;

    /// "Count": the number of meshes of the model; 0 without one.
    int GetCount() const;
    /// The new mesh's index; -1 when it is refused (null, a view, or already in the list).
    int Add(const boost::shared_ptr<VXMesh>& mesh);
    /// Puts the mesh before the index; an index beyond the end, or negative, appends.
    void Insert(int index, const boost::shared_ptr<VXMesh>& mesh);
    /// Deletes the mesh at the index; its material stays. An index out of range does nothing.
    void Remove(int index);
    /// Deletes every mesh and material of the model.
    void Clear();
    /// A new view of the mesh at the index, with a view of its material; null out of range.
    boost::shared_ptr<VXMesh> GetItem(int index) const;
    /// Deletes the mesh at the index and puts the given mesh in its place; an index out of
    /// range or a refused mesh changes nothing.
    void SetItem(int index, const boost::shared_ptr<VXMesh>& mesh);

private:
    bool Accepts(const VXMesh* mesh) const;
    void TakeOver(VXMesh& mesh);

    boost::shared_ptr<const FB::JSAPI> m_holder;
    EngineHolder<QZR::QZGeoModel> m_model;
};

/*
 * Presents an engine model's mesh array to the page as a list that can be read, grown, shrunk and
 * replaced. Add, Insert and SetItem each ask Accepts first, then place the engine mesh, then call
 * TakeOver. TakeOver turns the wrapper into a view, links or adds its material and widens the
 * model's bounding box. GetItem hands out non-owning wrappers, so a mesh read back is refused if
 * it is added again. m_holder keeps the model's page wrapper alive while this list exists, and
 * m_model is never owned.
 */
#include "Models/VXMeshes.h"

#include "Base/CollectionKey.h"
#include "Models/VXMaterial.h"
#include "Models/VXMesh.h"

#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

namespace
{
// Index of `item` in `list`; -1 when absent.
template <class T> int indexOf(const PLTX::PltxArray<T*>& list, const T* item)
{
    // Linear scan by pointer identity, used for both the mesh and the material arrays.
    for (uint32_t i = 0; i < list.GetSize(); ++i)
    {
        if (list[i] == item)
            return static_cast<int>(i);
    }
    return -1;
}
} // namespace

VXMeshes::VXMeshes(const boost::shared_ptr<const FB::JSAPI>& holder, QZR::QZGeoModel* model)
    : m_holder(holder), m_model(model, false)
{
    using S = VXMeshes;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Count", &S::GetCount);
            r.Method("Add", &S::Add);
            r.Method("Insert", &S::Insert);
            r.Method("Remove", &S::Remove);
            r.Method("Clear", &S::Clear);
            r.Method("GetItem", &S::GetItem);
            r.Method("SetItem", &S::SetItem);
        });
}

VXMeshes::~VXMeshes() = default;

int VXMeshes::GetCount() const
{
    const QZR::QZGeoModel* model = m_model.Get();
    const QZR::ModelDataInfo* data = model ? model->GetModelDataInfo() : nullptr;
    return data ? static_cast<int>(data->GetMeshes().GetSize()) : 0;
}

bool VXMeshes::Accepts(const VXMesh* mesh) const
{
    QZR::QZGeoModel* model = m_model.Get();
    // A missing model, a null wrapper or a wrapper whose engine mesh is gone is refused before the
    // ownership check logs anything.
    if (!model || !mesh || !mesh->GetQZMesh())
        return false;
    // Ownership moves from the wrapper to the model, so a view, which owns nothing, has nothing to
    // hand over.
    if (!mesh->GetAutoRelease())
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("a model takes only a mesh that its wrapper owns"));
        return false;
    }
    // A mesh already in this model's list is refused as well.
    return indexOf(*model->GetMesh(), static_cast<const QZR::QZMesh*>(mesh->GetQZMesh())) < 0;
}

void VXMeshes::TakeOver(VXMesh& mesh)
{
    QZR::QZGeoModel* model = m_model.Get();
    QZR::QZMesh* engineMesh = mesh.GetQZMesh();
    // From here the model holds the engine mesh, and the wrapper becomes a view of it.
    mesh.SetAutoRelease(false);
    PLTX::PltxArray<QZR::QZMaterial*>& materials = *model->GetMaterial();
    if (const boost::shared_ptr<VXMaterial>& material = mesh.GetMaterial())
    {
        QZR::QZMaterial* engineMaterial = material->GetQZMaterial();
        // A material already in the model is shared by its index. Otherwise an owning material is
        // appended and its wrapper becomes a view, while a view or a dead material leaves the mesh
        // at index -1. Example: the model has materials A and B and the mesh's wrapper views B, so
        // the index is 1.
        const int known = indexOf(materials, static_cast<const QZR::QZMaterial*>(engineMaterial));
        if (known >= 0)
            engineMesh->m_nMaterialIndex = known;
        else if (engineMaterial && material->GetAutoRelease())
        {
            engineMesh->m_nMaterialIndex = static_cast<int32_t>(materials.Add(engineMaterial));
            material->SetAutoRelease(false);
        }
        else
        {
            engineMesh->m_nMaterialIndex = -1;
            QZ_LOG(300,
                   PLTX::PltxUnicodeString("a model takes only a material that its wrapper "
                                           "owns"));
        }
    }

    // The box grows from nothing, so the first vertex is inside it.
    QZR::QZBoundingBox box;
    // Both the count and the array size bound the loop: a count of 3 over 7 floats reads only
    // vertices 0 and 1, floats 0 to 5.
    for (uint32_t v = 0;
         v < engineMesh->m_nVertexCount && 3 * v + 2 < engineMesh->m_vertices.size();
         ++v)
        box.Extend(QZR::QZVector3d(engineMesh->m_vertices[3 * v],
                                   engineMesh->m_vertices[3 * v + 1],
                                   engineMesh->m_vertices[3 * v + 2]));
    // The model's existing box is merged in only when it has one of its own, so for a model
    // without one the box comes from this mesh's vertices alone.
    if (model->HasOwnBoundingBox())
        box.Merge(model->GetBoundingBox());
    // A result with no vertices and no box of the model's own leaves the model's box untouched.
    if (!box.IsNULL())
        model->SetBoundingBox(box);
}

int VXMeshes::Add(const boost::shared_ptr<VXMesh>& mesh)
{
    if (!Accepts(mesh.get()))
        return -1;
    const uint32_t position = m_model->GetMesh()->Add(mesh->GetQZMesh());
    TakeOver(*mesh);
    return static_cast<int>(position);
}

void VXMeshes::Insert(int index, const boost::shared_ptr<VXMesh>& mesh)
{
    if (!Accepts(mesh.get()))
        return;
    PLTX::PltxArray<QZR::QZMesh*>& meshes = *m_model->GetMesh();
    // In a list of 2, index 2 inserts at the end, and -1 or 5 also append.
    const uint32_t position = index < 0 || static_cast<uint32_t>(index) > meshes.GetSize()
                                  ? meshes.GetSize()
                                  : static_cast<uint32_t>(index);
    meshes.InsertAt(position, mesh->GetQZMesh());
    TakeOver(*mesh);
}

void VXMeshes::Remove(int index)
{
    // The index is checked against GetCount, which reads 0 when the model or its data is gone.
    if (!IsEntryPosition(index, GetCount(), "Remove"))
        return;
    PLTX::PltxArray<QZR::QZMesh*>& meshes = *m_model->GetMesh();
    QZR::QZMesh* mesh = meshes[static_cast<uint32_t>(index)];
    meshes.RemoveAt(static_cast<uint32_t>(index));
    // The model held the mesh, so taking it out of the list also frees it; the material array is
    // left as it is.
    delete mesh;
}

void VXMeshes::Clear()
{
    QZR::QZGeoModel* model = m_model.Get();
    QZR::ModelDataInfo* data = model ? model->GetModelDataInfo() : nullptr;
    if (!data)
        return;
    // The animations stay: only the meshes and materials go.
    QZR::ModelDataInfo emptied;
    for (uint32_t i = 0; i < data->GetMeshes().GetSize(); ++i)
        emptied.GetMeshes().Add(data->GetMeshes()[i]);
    for (uint32_t i = 0; i < data->GetMaterials().GetSize(); ++i)
        emptied.GetMaterials().Add(data->GetMaterials()[i]);
    data->GetMeshes().RemoveAll();
    data->GetMaterials().RemoveAll();
}

boost::shared_ptr<VXMesh> VXMeshes::GetItem(int index) const
{
    // GetCount reads 0 for a dead model, so this check also covers that case.
    if (index < 0 || index >= GetCount())
        return {};
    QZR::QZGeoModel* model = m_model.Get();
    QZR::QZMesh* engineMesh = (*model->GetMesh())[static_cast<uint32_t>(index)];
    // The mesh wrapper and its material wrapper are both views, so the model keeps ownership and
    // Accepts refuses them if they are handed back.
    auto mesh = boost::make_shared<VXMesh>(engineMesh, false);
    const PLTX::PltxArray<QZR::QZMaterial*>& materials = *model->GetMaterial();
    const int32_t materialIndex = engineMesh ? engineMesh->m_nMaterialIndex : -1;
    // A material index of -1, or one past the end of the materials, leaves the view without a
    // material.
    if (materialIndex >= 0 && static_cast<uint32_t>(materialIndex) < materials.GetSize())
        mesh->SetMaterial(
            boost::make_shared<VXMaterial>(materials[static_cast<uint32_t>(materialIndex)], false));
    return mesh;
}

void VXMeshes::SetItem(int index, const boost::shared_ptr<VXMesh>& mesh)
{
    if (index < 0 || index >= GetCount() || !Accepts(mesh.get()))
        return;
    PLTX::PltxArray<QZR::QZMesh*>& meshes = *m_model->GetMesh();
    QZR::QZMesh* previous = meshes[static_cast<uint32_t>(index)];
    // The new mesh takes the slot before the old one is freed; the old mesh's material stays in
    // the array.
    meshes[static_cast<uint32_t>(index)] = mesh->GetQZMesh();
    delete previous;
    TakeOver(*mesh);
}

/*
 * Exposes the arrays of an engine mesh to the page. Each getter copies out at most the stored
 * count's worth of elements, and each setter replaces the whole array and recomputes its count
 * from the values given. Floats cross as doubles; indexes and packed colours arrive as doubles and
 * go through wrapped before they are narrowed. The mesh may be owned or a view, depending on
 * m_mesh, and the material is kept only as a wrapper pointer until VXMeshes takes the mesh.
 */
#include "Models/VXMesh.h"

#include "Conversions.h"
#include "Models/VXMaterial.h"

#include <KoBase3D/QZMesh.h>
#include <cmath>
#include <cstdint>

namespace
{
template <class Floats>
std::vector<double> readFloats(const Floats& values, uint32_t count, uint32_t width)
{
    // The count field and the array can disagree, so the copy takes the smaller of the two: a
    // count of 2 at width 3 over 7 stored floats returns 6 values.
    const std::size_t n = std::min<std::size_t>(values.size(), std::size_t(count) * width);
    return std::vector<double>(values.begin(), values.begin() + n);
}

template <class Floats>
void storeFloats(const std::vector<double>& values, uint32_t width, Floats& array, uint32_t& count)
{
    array.assign(values.begin(), values.end());
    // Every value is kept, but the count covers whole groups only: 7 values at width 3 store 7
    // floats and a count of 2, and fewer values than the width give a count of 0.
    count = static_cast<uint32_t>(values.size() / width);
}

// The value as a whole number whose low 32 bits are those of the value's whole part; NaN and
// infinities give 0.
int64_t wrapped(double value)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign and stays below 2^32 in magnitude, so 70000.7 gives 70000 and -1 gives
    // -1; callers then mask off the bits they need.
    return static_cast<int64_t>(std::trunc(std::fmod(value, 4294967296.0)));
}
} // namespace

VXMesh::VXMesh() : VXMesh(new QZR::QZMesh(), true) {}

VXMesh::VXMesh(QZR::QZMesh* mesh, bool owned) : m_mesh(mesh, owned)
{
    using S = VXMesh;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Vertices", &S::GetVertices, &S::SetVertices);
            r.GetSet("Normals", &S::GetNormals, &S::SetNormals);
            r.GetSet("TextureCoords", &S::GetTextureCoords, &S::SetTextureCoords);
            r.GetSet("Indexes", &S::GetIndexes, &S::SetIndexes);
            r.GetSet("DiffuseColors", &S::GetDiffuseColors, &S::SetDiffuseColors);
            r.GetSet("Material", &S::GetMaterial, &S::SetMaterial);
        });
}

VXMesh::~VXMesh() = default;

std::vector<double> VXMesh::GetVertices() const
{
    const QZR::QZMesh* mesh = m_mesh.Get();
    return mesh ? readFloats(mesh->m_vertices, mesh->m_nVertexCount, 3) : std::vector<double>();
}

void VXMesh::SetVertices(const std::vector<double>& values)
{
    if (QZR::QZMesh* mesh = m_mesh.Get())
        storeFloats(values, 3, mesh->m_vertices, mesh->m_nVertexCount);
}

std::vector<double> VXMesh::GetNormals() const
{
    const QZR::QZMesh* mesh = m_mesh.Get();
    return mesh ? readFloats(mesh->m_normals, mesh->m_nNormalCount, 3) : std::vector<double>();
}

void VXMesh::SetNormals(const std::vector<double>& values)
{
    if (QZR::QZMesh* mesh = m_mesh.Get())
        storeFloats(values, 3, mesh->m_normals, mesh->m_nNormalCount);
}

std::vector<double> VXMesh::GetTextureCoords() const
{
    const QZR::QZMesh* mesh = m_mesh.Get();
    return mesh ? readFloats(mesh->m_texCoords, mesh->m_nTexCoordCount, 2) : std::vector<double>();
}

void VXMesh::SetTextureCoords(const std::vector<double>& values)
{
    if (QZR::QZMesh* mesh = m_mesh.Get())
        storeFloats(values, 2, mesh->m_texCoords, mesh->m_nTexCoordCount);
}

std::vector<int> VXMesh::GetIndexes() const
{
    const QZR::QZMesh* mesh = m_mesh.Get();
    if (!mesh)
        return {};
    const std::size_t n = std::min<std::size_t>(mesh->m_indexes.size(), mesh->m_nIndexCount);
    return std::vector<int>(mesh->m_indexes.begin(), mesh->m_indexes.begin() + n);
}

void VXMesh::SetIndexes(const std::vector<double>& values)
{
    QZR::QZMesh* mesh = m_mesh.Get();
    if (!mesh)
        return;
    mesh->m_indexes.clear();
    for (double value : values)
        mesh->m_indexes.push_back(static_cast<uint16_t>(wrapped(value) & 0xFFFFu));
    // The count is taken from the rebuilt array, so GetIndexes returns exactly what was written.
    mesh->m_nIndexCount = static_cast<uint32_t>(mesh->m_indexes.size());
}

std::vector<int> VXMesh::GetDiffuseColors() const
{
    const QZR::QZMesh* mesh = m_mesh.Get();
    if (!mesh)
        return {};
    const std::size_t n = std::min<std::size_t>(mesh->m_diffuseColors.size(), mesh->m_nColorCount);
    std::vector<int> colors;
    for (std::size_t i = 0; i < n; ++i)
        colors.push_back(PackedColorToScript(mesh->m_diffuseColors[i]));
    return colors;
}

void VXMesh::SetDiffuseColors(const std::vector<double>& values)
{
    QZR::QZMesh* mesh = m_mesh.Get();
    if (!mesh)
        return;
    mesh->m_diffuseColors.clear();
    for (double value : values)
        mesh->m_diffuseColors.push_back(PackedColorBits(wrapped(value)));
    mesh->m_nColorCount = static_cast<uint32_t>(mesh->m_diffuseColors.size());
}

void VXMesh::SetMaterial(const boost::shared_ptr<VXMaterial>& material)
{
    // Only the wrapper pointer changes here; the engine mesh's material index is set when VXMeshes
    // takes the mesh.
    m_material = material;
}

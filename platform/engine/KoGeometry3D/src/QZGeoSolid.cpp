/*
 * Base for parametric solids placed at m_position with a rotation and a scale. Subclasses supply
 * HasShape, LocalBox, LocalVolume and BuildMesh in local coordinates, and Placement builds the
 * local-to-world matrix used by GetBoundingBox, GetVolume and GetModel. GetModel has the subclass
 * fill a MeshBuilder, then transforms its vertices and normals into world space and packs them
 * into a new QZGeoModel that the caller receives. MeshBuilder caps the vertex count: once HasRoom
 * refuses, tooLarge stays set and GetModel returns null.
 */
#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoGeometry3D/QZGeoSolid.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace QZR
{
namespace
{
constexpr double kDegree = 0.017453292519943295;
} // namespace

QZGeoSolid::QZGeoSolid() = default;
QZGeoSolid::QZGeoSolid(const QZGeoSolid& other) = default;
QZGeoSolid& QZGeoSolid::operator=(const QZGeoSolid& other) = default;
QZGeoSolid::~QZGeoSolid() = default;

bool QZGeoSolid::IsValid() const
{
    // The NaN position left by Clear fails these checks, so a cleared solid is invalid.
    return std::isfinite(m_position.x) && std::isfinite(m_position.y) &&
           std::isfinite(m_position.z) && HasShape();
}

void QZGeoSolid::Clear()
{
    // Only the position is reset; the shape's dimensions, rotation and scale are kept.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_position = PLTX::PltxPoint3D(nan, nan, nan);
    SetBoundsDirty(true);
}

void QZGeoSolid::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    // The position is the only point a solid exposes. Generic edits such as Offset3D or Mirror3D
    // therefore move the placement but never reshape or reflect the solid itself.
    visit(m_position);
}

void QZGeoSolid::MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    m_position = map(m_position);
}

QZMatrix4d QZGeoSolid::Placement() const
{
    // The rotation components are multiplied by kDegree before use. The matrix is composed as
    // translation, then rotations about z, y and x, then scale.
    QZMatrix4d placement =
        QZMatrix4d::Translation(QZVector3d(m_position.x, m_position.y, m_position.z));
    const QZVector3d& rotation = GetRotation();
    placement.Rotate(QZVector3d(0, 0, 1), rotation.z * kDegree);
    placement.Rotate(QZVector3d(0, 1, 0), rotation.y * kDegree);
    placement.Rotate(QZVector3d(1, 0, 0), rotation.x * kDegree);
    placement.Scale(GetScale());
    return placement;
}

QZBoundingBox QZGeoSolid::GetBoundingBox() const
{
    if (!IsValid())
        return QZBoundingBox();
    return LocalBox().Transformed(Placement());
}

double QZGeoSolid::GetVolume() const
{
    if (!IsValid())
        return 0;
    const QZVector3d& scale = GetScale();
    // fabs keeps the volume positive when a scale factor is negative. For example, scale (-1, 2,
    // 1) on a local volume of 3 gives 6.
    return std::fabs(LocalVolume() * scale.x * scale.y * scale.z);
}

PLTX::PltxRect2D QZGeoSolid::ComputeBounds() const
{
    const QZBoundingBox box = GetBoundingBox();
    // An invalid solid yields an empty box and falls back to the base point walk. Otherwise only
    // the x and y ranges of the world box are kept.
    if (box.IsNULL())
        return QZGeometry3D::ComputeBounds();
    return PLTX::PltxRect2D(box.GetMin().x, box.GetMax().y, box.GetMax().x, box.GetMin().y);
}

QZGeoModel* QZGeoSolid::GetModel(int slices, int stacks) const
{
    // At least 3 slices are needed for a closed ring and at least 1 stack for one band.
    if (!IsValid() || slices < 3 || stacks < 1)
        return nullptr;
    MeshBuilder built;
    BuildMesh(slices, stacks, built);
    if (built.tooLarge || built.positions.empty())
        return nullptr;

    const QZMatrix4d placement = Placement();
    QZMatrix4d inverse;
    // If the placement cannot be inverted, normals keep their local form instead of being
    // transformed.
    const bool turnsNormals = placement.GetInverse(inverse);
    // The inverse transpose keeps normals perpendicular to the surface under non-uniform scale.
    const QZMatrix4d normalMatrix = inverse.Transposed();

    auto mesh = std::make_unique<QZMesh>();
    mesh->m_nMaterialIndex = 0;
    for (size_t i = 0; i < built.positions.size(); ++i)
    {
        const QZVector3d p = placement.Transform(built.positions[i]);
        QZVector3d n =
            turnsNormals ? normalMatrix.TransformVector(built.normals[i]) : built.normals[i];
        // A zero normal is left as zero instead of being normalised.
        if (n.LengthSquared() > 0)
            n = n.Normalized();
        for (double value : {p.x, p.y, p.z})
            mesh->m_vertices.push_back(static_cast<float>(value));
        for (double value : {n.x, n.y, n.z})
            mesh->m_normals.push_back(static_cast<float>(value));
    }
    mesh->m_nVertexCount = static_cast<uint32_t>(built.positions.size());
    mesh->m_nNormalCount = mesh->m_nVertexCount;
    for (uint32_t index : built.indexes)
        mesh->m_indexes.push_back(static_cast<uint16_t>(index));
    mesh->m_nIndexCount = static_cast<uint32_t>(built.indexes.size());

    auto data = std::make_unique<ModelDataInfo>();
    // This single material sits at index 0, matching m_nMaterialIndex set above.
    data->GetMaterials().Add(new QZMaterial());
    data->GetMeshes().Add(mesh.release());
    auto model = std::make_unique<QZGeoModel>();
    model->SetModelDataInfo(data.release());
    return model.release();
}

bool QZGeoSolid::MeshBuilder::HasRoom(int64_t count)
{
    // Subtracting from the cap, instead of adding to the size, keeps the test from overflowing.
    // Once tooLarge is set, every later request fails too.
    if (!tooLarge && count <= kMaxVertices - static_cast<int64_t>(positions.size()))
        return true;
    tooLarge = true;
    return false;
}

uint32_t QZGeoSolid::MeshBuilder::Add(const QZVector3d& position, const QZVector3d& normal)
{
    if (!HasRoom(1))
        return 0;
    positions.push_back(position);
    normals.push_back(normal);
    return static_cast<uint32_t>(positions.size() - 1);
}

void QZGeoSolid::MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c)
{
    indexes.insert(indexes.end(), {a, b, c});
}

void QZGeoSolid::MeshBuilder::Grid(
    int columns,
    int rows,
    const std::function<void(double u, double v, QZVector3d& p, QZVector3d& n)>& at)
{
    // A grid of columns by rows needs (columns+1)(rows+1) vertices, because the seam column and
    // row are repeated; for example, 4 by 2 needs 15. The whole grid is refused at once, so no
    // partial grid is ever added.
    if (!HasRoom((int64_t(columns) + 1) * (int64_t(rows) + 1)))
        return;
    const uint32_t first = static_cast<uint32_t>(positions.size());
    for (int row = 0; row <= rows; ++row)
    {
        for (int column = 0; column <= columns; ++column)
        {
            QZVector3d p;
            QZVector3d n;
            at(double(column) / columns, double(row) / rows, p, n);
            Add(p, n);
        }
    }
    const uint32_t stride = static_cast<uint32_t>(columns) + 1;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            // Each cell with corners a, a+1, a+stride and a+stride+1 becomes two triangles that
            // share the diagonal from a to a+stride+1.
            const uint32_t a = first + uint32_t(row) * stride + uint32_t(column);
            Triangle(a, a + 1, a + stride + 1);
            Triangle(a, a + stride + 1, a + stride);
        }
    }
}

void QZGeoSolid::MeshBuilder::Fan(const QZVector3d& centre,
                                  const std::vector<QZVector3d>& ring,
                                  const QZVector3d& normal)
{
    // Needs the centre plus one vertex per ring point. The fan adds its own copies of the ring, so
    // the cap's normal does not blend with neighbouring surfaces.
    if (!HasRoom(static_cast<int64_t>(ring.size()) + 1))
        return;
    const uint32_t middle = Add(centre, normal);
    for (size_t i = 0; i < ring.size(); ++i)
        Add(ring[i], normal);
    // A ring of n points gives n-1 triangles. A closed ring repeats its first point at the end.
    for (size_t i = 0; i + 1 < ring.size(); ++i)
    {
        const uint32_t a = middle + 1 + uint32_t(i);
        // Keep the triangles facing along the normal.
        const QZVector3d side = (ring[i] - centre).Cross(ring[i + 1] - centre);
        if (side.Dot(normal) >= 0)
            Triangle(middle, a, a + 1);
        else
            Triangle(middle, a + 1, a);
    }
}

} // namespace QZR

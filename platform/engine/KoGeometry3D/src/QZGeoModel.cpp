/*
 * A placed model: one position, its only defining point, plus optionally owned model data and a
 * box of its own. Once a box is set, it stands for the model's extent and moves with the base
 * edits; without one, the extent follows the position alone. Mesh and material access makes empty
 * model data on first use, so the model always has data after such a call.
 */
#include <KoBase3D/ModelDataInfo.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <cmath>
#include <limits>

namespace QZR
{
QZGeoModel::QZGeoModel() = default;

// The model data is owned, so a copy gets its own duplicate of it rather than sharing it.
QZGeoModel::QZGeoModel(const QZGeoModel& other)
    : QZGeometry3D(other), m_position(other.m_position),
      m_data(other.m_data ? std::make_unique<ModelDataInfo>(*other.m_data) : nullptr),
      m_box(other.m_box), m_hasBox(other.m_hasBox), m_attachedFile(other.m_attachedFile),
      m_name(other.m_name)
{
}

QZGeoModel& QZGeoModel::operator=(const QZGeoModel& other)
{
    if (this != &other)
    {
        QZGeometry3D::operator=(other);
        m_position = other.m_position;
        m_data = other.m_data ? std::make_unique<ModelDataInfo>(*other.m_data) : nullptr;
        m_box = other.m_box;
        m_hasBox = other.m_hasBox;
        m_attachedFile = other.m_attachedFile;
        m_name = other.m_name;
    }
    return *this;
}

QZGeoModel::~QZGeoModel() = default;

bool QZGeoModel::IsValid() const
{
    return !std::isnan(m_position.x) && !std::isnan(m_position.y) && !std::isnan(m_position.z);
}

void QZGeoModel::Clear()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_position = PLTX::PltxPoint3D(nan, nan, nan);
    SetBoundsDirty(true);
}

void QZGeoModel::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    visit(m_position);
}

void QZGeoModel::MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    m_position = map(m_position);
    if (!m_hasBox || m_box.IsNULL())
        return;
    // The model's own box goes with it: the box around where its eight corners go.
    const QZVector3d& low = m_box.GetMin();
    const QZVector3d& high = m_box.GetMax();
    QZBoundingBox moved;
    // Bit 0 of the corner number picks the x side, bit 1 the y side and bit 2 the z side: corner 5
    // is (high x, low y, high z).
    for (int corner = 0; corner < 8; ++corner)
    {
        const PLTX::PltxPoint3D to = map(PLTX::PltxPoint3D(
            corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z));
        moved.Extend(QZVector3d(to.x, to.y, to.z));
    }
    m_box = moved;
}

PLTX::PltxRect2D QZGeoModel::ComputeBounds() const
{
    // A null own box falls back to the position here, though GetBoundingBox still returns that
    // null box as set.
    if (!m_hasBox || m_box.IsNULL())
        return QZGeometry3D::ComputeBounds();
    return PLTX::PltxRect2D(m_box.GetMin().x, m_box.GetMax().y, m_box.GetMax().x, m_box.GetMin().y);
}

QZBoundingBox QZGeoModel::GetBoundingBox() const
{
    return m_hasBox ? m_box : QZGeometry3D::GetBoundingBox();
}

bool QZGeoModel::SetBoundingBox(const QZBoundingBox& box)
{
    m_box = box;
    m_hasBox = true;
    SetBoundsDirty(true);
    return true;
}

void QZGeoModel::SetModelDataInfo(ModelDataInfo* data)
{
    SetModelDataInfo(data, data ? data->ComputeBoundingBox() : QZBoundingBox());
}

void QZGeoModel::SetModelDataInfo(ModelDataInfo* data, const QZBoundingBox& box)
{
    // Passing the data already held keeps it alive instead of deleting it; any other pointer, null
    // included, replaces and deletes the old data.
    if (data != m_data.get())
        m_data.reset(data);
    // Without data, or with a null box, the box keeps its old value.
    if (m_data && !box.IsNULL())
        SetBoundingBox(box);
}

PLTX::PltxArray<QZMesh*>* QZGeoModel::GetMesh()
{
    return &Data().GetMeshes();
}

PLTX::PltxArray<QZMaterial*>* QZGeoModel::GetMaterial()
{
    return &Data().GetMaterials();
}

ModelDataInfo& QZGeoModel::Data()
{
    if (!m_data)
        m_data = std::make_unique<ModelDataInfo>();
    return *m_data;
}

} // namespace QZR

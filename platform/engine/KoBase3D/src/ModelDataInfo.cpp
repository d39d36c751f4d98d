#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZAnimation.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace QZR
{
ModelDataInfo::ModelDataInfo() = default;

ModelDataInfo::ModelDataInfo(const ModelDataInfo& other)
    : QZObject(other), QZInstanceCounter<ModelDataInfo>(other)
{
    CopyFrom(other);
}

ModelDataInfo& ModelDataInfo::operator=(const ModelDataInfo& other)
{
    if (this != &other)
    {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

ModelDataInfo::~ModelDataInfo()
{
    Clear();
}

void ModelDataInfo::CopyFrom(const ModelDataInfo& other)
{
    for (uint32_t i = 0; i < other.m_meshes.GetSize(); ++i)
        m_meshes.Add(other.m_meshes[i] ? new QZMesh(*other.m_meshes[i]) : nullptr);
    for (uint32_t i = 0; i < other.m_materials.GetSize(); ++i)
        m_materials.Add(other.m_materials[i] ? new QZMaterial(*other.m_materials[i]) : nullptr);
    if (other.m_animation)
        m_animation = new QZAnimation(*other.m_animation);
    if (other.m_nodeAnimation)
        m_nodeAnimation = new QZNodeAnimationInfo(*other.m_nodeAnimation);
}

void ModelDataInfo::SetAnimationState(QZAnimation* animation)
{
    if (animation != m_animation)
        delete m_animation;
    m_animation = animation;
}

void ModelDataInfo::CreateNodeAnimation()
{
    if (!m_nodeAnimation)
        m_nodeAnimation = new QZNodeAnimationInfo();
}

void ModelDataInfo::SetNodeAnimation(QZNodeAnimationInfo* animation)
{
    if (animation != m_nodeAnimation)
        delete m_nodeAnimation;
    m_nodeAnimation = animation;
}

namespace
{
// The corners of `count` vertices from `vertex` on, a vertex with a NaN left out; `any` tells
// whether one was taken.
void extendExactly(const float* vertex, size_t count, float* low, float* high, bool& any)
{
    for (size_t v = 0; v < count; ++v, vertex += 3)
    {
        if (std::isnan(vertex[0]) || std::isnan(vertex[1]) || std::isnan(vertex[2]))
            continue;
        any = true;
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], vertex[axis]);
            high[axis] = std::max(high[axis], vertex[axis]);
        }
    }
}

// Four floats side by side, compared and added lane by lane.
typedef float Lanes __attribute__((vector_size(16)));

Lanes lanesAt(const float* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

// The same for coordinates without NaN or infinity, four vertices (twelve floats in three
// groups of four lanes) a step; false, with nothing changed, when a coordinate is not finite,
// for extendExactly to take the vertices one by one.
bool extendFinite(const float* vertex, size_t count, float* low, float* high, bool& any)
{
    constexpr size_t kGroups = 3;
    const size_t blocks = count / 4;
    if (blocks == 0)
        return false;
    Lanes lows[kGroups];
    Lanes highs[kGroups];
    Lanes finite[kGroups];
    for (size_t g = 0; g < kGroups; ++g)
    {
        lows[g] = highs[g] = lanesAt(vertex + 4 * g);
        finite[g] = Lanes{};
    }
    for (size_t b = 0; b < blocks; ++b, vertex += 4 * kGroups)
    {
        for (size_t g = 0; g < kGroups; ++g)
        {
            const Lanes value = lanesAt(vertex + 4 * g);
            // The same comparisons as std::min and std::max.
            lows[g] = value < lows[g] ? value : lows[g];
            highs[g] = highs[g] < value ? value : highs[g];
            // Zero for a finite value, NaN for an infinity or a NaN.
            finite[g] += value - value;
        }
    }
    for (size_t i = 0; i < 4 * kGroups; ++i)
    {
        if (std::isnan(finite[i / 4][i % 4]))
            return false;
    }
    // Lane i of the twelve holds the corner of axis i % 3.
    for (size_t i = 0; i < 4 * kGroups; ++i)
    {
        low[i % 3] = std::min(low[i % 3], lows[i / 4][i % 4]);
        high[i % 3] = std::max(high[i % 3], highs[i / 4][i % 4]);
    }
    any = true;
    extendExactly(vertex, count % 4, low, high, any);
    return true;
}

// Deletes the objects of a list that may hold one object twice, each once.
template <class T> void deleteEachOnce(const PLTX::PltxArray<T*>& list)
{
    std::vector<T*> objects(list.begin(), list.end());
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    for (T* object : objects)
        delete object;
}
} // namespace

void QZMeshCorners::Take(const QZMesh& mesh)
{
    // The corners are found in plain passes over the coordinates (a vertex with a NaN left out,
    // as the box leaves it out) and the box is made of them.
    const size_t count = std::min<size_t>(mesh.m_nVertexCount, mesh.m_vertices.size() / 3);
    const float* vertex = mesh.m_vertices.data();
    if (!extendFinite(vertex, count, m_low, m_high, m_any))
        extendExactly(vertex, count, m_low, m_high, m_any);
}

QZBoundingBox QZMeshCorners::Box() const
{
    QZBoundingBox box;
    if (m_any)
    {
        box.Extend(QZVector3d(m_low[0], m_low[1], m_low[2]));
        box.Extend(QZVector3d(m_high[0], m_high[1], m_high[2]));
    }
    return box;
}

QZBoundingBox ModelDataInfo::ComputeBoundingBox() const
{
    QZMeshCorners corners;
    for (uint32_t i = 0; i < m_meshes.GetSize(); ++i)
    {
        if (const QZMesh* mesh = m_meshes[i])
            corners.Take(*mesh);
    }
    return corners.Box();
}

void ModelDataInfo::Clear()
{
    deleteEachOnce(m_meshes);
    deleteEachOnce(m_materials);
    m_meshes.RemoveAll();
    m_materials.RemoveAll();
    SetAnimationState(nullptr);
    SetNodeAnimation(nullptr);
}

} // namespace QZR

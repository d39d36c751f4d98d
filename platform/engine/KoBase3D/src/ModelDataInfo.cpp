#include <KoBase3D/ModelDataInfo.h>
#include <KoBase3D/QZAnimation.h>
#include <KoBase3D/QZMaterial.h>
#include <KoBase3D/QZMesh.h>
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <set>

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

QZBoundingBox ModelDataInfo::ComputeBoundingBox() const
{
    QZBoundingBox box;
    for (uint32_t i = 0; i < m_meshes.GetSize(); ++i)
    {
        const QZMesh* mesh = m_meshes[i];
        if (!mesh)
            continue;
        for (uint32_t v = 0; v < mesh->m_nVertexCount && 3 * v + 2 < mesh->m_vertices.size(); ++v)
            box.Extend(QZVector3d(
                mesh->m_vertices[3 * v], mesh->m_vertices[3 * v + 1], mesh->m_vertices[3 * v + 2]));
    }
    return box;
}

void ModelDataInfo::Clear()
{
    // A list may hold one object twice; each is deleted once.
    std::set<const void*> deleted;
    for (uint32_t i = 0; i < m_meshes.GetSize(); ++i)
    {
        if (deleted.insert(m_meshes[i]).second)
            delete m_meshes[i];
    }
    for (uint32_t i = 0; i < m_materials.GetSize(); ++i)
    {
        if (deleted.insert(m_materials[i]).second)
            delete m_materials[i];
    }
    m_meshes.RemoveAll();
    m_materials.RemoveAll();
    SetAnimationState(nullptr);
    SetNodeAnimation(nullptr);
}

} // namespace QZR

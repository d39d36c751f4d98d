#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZBoundingBox.h>
#include <cmath>

namespace QZR
{
class QZAnimation;
class QZMaterial;
class QZMesh;
class QZNodeAnimationInfo;

/// The corners of a model's vertices gathered mesh by mesh: once every mesh of a model is
/// taken, Box() is the model's ComputeBoundingBox(). Taking a mesh just made, while its vertices
/// are still at hand, spares a second pass over the whole model.
class QZMeshCorners
{
public:
    /// Takes in the counted vertices of the mesh, a vertex with a NaN left out.
    void Take(const QZMesh& mesh);
    /// The box around the vertices taken; null without any.
    QZBoundingBox Box() const;

private:
    float m_low[3] = {INFINITY, INFINITY, INFINITY};
    float m_high[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool m_any = false;
};

/// The data of a model: its meshes, its materials, its animation state and its node animation,
/// all owned by it and deleted with it. A copy copies every one of them.
class ModelDataInfo : public QZObject, public QZInstanceCounter<ModelDataInfo>
{
public:
    ModelDataInfo();
    ModelDataInfo(const ModelDataInfo& other);
    ModelDataInfo& operator=(const ModelDataInfo& other);
    ~ModelDataInfo() override;

    /// The mesh list; the model deletes what it holds.
    PLTX::PltxArray<QZMesh*>& GetMeshes() { return m_meshes; }
    const PLTX::PltxArray<QZMesh*>& GetMeshes() const { return m_meshes; }
    /// The material list, which the meshes' material indexes point into.
    PLTX::PltxArray<QZMaterial*>& GetMaterials() { return m_materials; }
    const PLTX::PltxArray<QZMaterial*>& GetMaterials() const { return m_materials; }

    /// The animation clip; null when the model has none.
    QZAnimation* GetAnimationState() const { return m_animation; }
    /// Takes the clip over; the previous one is deleted unless it is the same.
    void SetAnimationState(QZAnimation* animation);
    /// The node animation; null until made.
    QZNodeAnimationInfo* GetNodeAnimation() const { return m_nodeAnimation; }
    /// Makes an empty node animation when there is none.
    void CreateNodeAnimation();
    /// Takes the node animation over; the previous one is deleted unless it is the same.
    void SetNodeAnimation(QZNodeAnimationInfo* animation);

    /// The box around every used vertex of every mesh; null without vertices.
    QZBoundingBox ComputeBoundingBox() const;

    /// Deletes every mesh, material and animation.
    void Clear();

private:
    void CopyFrom(const ModelDataInfo& other);

    PLTX::PltxArray<QZMesh*> m_meshes;
    PLTX::PltxArray<QZMaterial*> m_materials;
    QZAnimation* m_animation = nullptr;
    QZNodeAnimationInfo* m_nodeAnimation = nullptr;
};

} // namespace QZR

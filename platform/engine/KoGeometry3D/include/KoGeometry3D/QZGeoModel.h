#pragma once

#include <KoBase/PltxArray.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <memory>

namespace QZR
{
class ModelDataInfo;
class QZMaterial;
class QZMesh;

/// The engine's model geometry (type 1201): a model placed in the scene at one point, its
/// position ((0, 0, 0) when new), with the model data read from a file or built mesh by mesh,
/// or a file that the renderer reads itself (the attached file). The position is its only
/// defining point; it is valid while the position has no NaN coordinate.
///
/// The model owns its model data. Its box is the one set with `SetBoundingBox` once set, else
/// the box of its position; the edits move a box of its own with the position (position and
/// box alike go where the edit takes them), and its plane bounds are those of its box.
class QZGeoModel : public QZGeometry3D
{
public:
    static constexpr int kType = 1201;

    QZGeoModel();
    /// A copy with a copy of the model data.
    QZGeoModel(const QZGeoModel& other);
    QZGeoModel& operator=(const QZGeoModel& other);
    ~QZGeoModel() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoModel(*this); }

    bool IsValid() const override;
    /// Makes the position NaN; the model is invalid afterwards.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

    QZBoundingBox GetBoundingBox() const override;
    bool SetBoundingBox(const QZBoundingBox& box) override;
    /// True once the model has a box of its own (set, or taken from model data with vertices).
    bool HasOwnBoundingBox() const { return m_hasBox; }

    /// The model data; null when the model has none.
    ModelDataInfo* GetModelDataInfo() const { return m_data.get(); }
    /// Takes the model data over (null drops it); the previous data is deleted. Data with
    /// vertices gives the model the box around them.
    void SetModelDataInfo(ModelDataInfo* data);
    /// The same for data whose box is known already: `box` is the data's ComputeBoundingBox().
    void SetModelDataInfo(ModelDataInfo* data, const QZBoundingBox& box);
    /// The mesh list, made empty with new model data when the model has none.
    PLTX::PltxArray<QZMesh*>* GetMesh();
    /// The material list, made empty with new model data when the model has none.
    PLTX::PltxArray<QZMaterial*>* GetMaterial();

    /// The file the renderer reads itself; empty for a model of parsed data.
    const PLTX::PltxUnicodeString& GetAttachedFilePath() const { return m_attachedFile; }
    void SetAttachedFilePath(const PLTX::PltxUnicodeString& path) { m_attachedFile = path; }
    /// The model's name: the file it was loaded from.
    const PLTX::PltxUnicodeString& GetGGMName() const { return m_name; }
    void SetGGMName(const PLTX::PltxUnicodeString& name) { m_name = name; }

protected:
    PLTX::PltxRect2D ComputeBounds() const override;

private:
    ModelDataInfo& Data();

    PLTX::PltxPoint3D m_position;
    std::unique_ptr<ModelDataInfo> m_data;
    QZBoundingBox m_box;
    bool m_hasBox = false;
    PLTX::PltxUnicodeString m_attachedFile;
    PLTX::PltxUnicodeString m_name;
};

} // namespace QZR

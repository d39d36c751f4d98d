#pragma once

#include <KoBase3D/QZModelNode.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <memory>

namespace QZR
{
class QZNodeAnimationInfo;

/// The engine's model geometry built on a model node (type 1218): the node with its model
/// data, the file the node model names, whether it is placed by longitude and latitude, and
/// its node animation. Placed at one point, its position ((0, 0, 0) when new).
class QZGeoModelPro : public QZGeometry3D
{
public:
    static constexpr int kType = 1218;

    QZGeoModelPro();
    /// A copy with a copy of the node and of the node animation.
    QZGeoModelPro(const QZGeoModelPro& other);
    QZGeoModelPro& operator=(const QZGeoModelPro&) = delete;
    ~QZGeoModelPro() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoModelPro(*this); }
    bool IsValid() const override { return true; }
    /// Leaves the model as it is: a node model is never cleared.
    void Clear() override {}
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

    /// The geometry's own node.
    QZModelNode* GetModelNode() { return &m_node; }
    const PLTX::PltxUnicodeString& GetFilePathName() const { return m_filePath; }
    void SetFilePathName(const PLTX::PltxUnicodeString& path) { m_filePath = path; }
    bool GetSpherePlaced() const { return m_spherePlaced; }
    void SetSpherePlaced(bool placed) { m_spherePlaced = placed; }
    /// The node animation; null until made.
    QZNodeAnimationInfo* GetNodeAnimation() const { return m_nodeAnimation.get(); }
    /// Makes a node animation when there is none.
    void CreateNodeAnimation();

private:
    PLTX::PltxPoint3D m_position;
    QZModelNode m_node;
    PLTX::PltxUnicodeString m_filePath;
    bool m_spherePlaced = false;
    std::unique_ptr<QZNodeAnimationInfo> m_nodeAnimation;
};

} // namespace QZR

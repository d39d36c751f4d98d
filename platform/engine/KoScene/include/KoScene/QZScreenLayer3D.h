#pragma once

#include <KoScene/QZTrackingLayer3D.h>
#include <cstdint>
#include <set>

namespace QZR
{
/// The screen layer every scene holds: items placed in screen coordinates rather than on the
/// globe, each shown or hidden per viewport. Its units are the engine's codes (0 when made),
/// kept as given. The scene makes it and deletes it with itself.
class QZScreenLayer3D : public QZTrackingLayer3D
{
public:
    QZScreenLayer3D();
    ~QZScreenLayer3D() override;

    /// As QZTrackingLayer3D::Add, recorded as "QZScreenLayer3D::Add(tag)".
    QZRenderObject* Add(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag) override;
    /// As QZTrackingLayer3D::SetGeometryAt, recorded as "QZScreenLayer3D::SetGeometryAt(i)".
    void SetGeometryAt(int index, QZGeometry* geometry) override;
    /// As QZTrackingLayer3D::RemoveAt, recorded as "QZScreenLayer3D::RemoveAt(i,count)".
    void RemoveAt(int index, int count) override;

    unsigned int GetXUnit() const { return m_xUnit; }
    void SetXUnit(unsigned int unit) { m_xUnit = unit; }
    unsigned int GetYUnit() const { return m_yUnit; }
    void SetYUnit(unsigned int unit) { m_yUnit = unit; }

    /// Shows or hides the objects in the viewport (numbers kept as given); recorded as
    /// "QZScreenLayer3D::SetObjsVisibleInViewport(id id ...,flag,viewport)".
    void SetObjsVisibleInViewport(const std::set<int>& ids, bool visible, int16_t viewport);
    /// False for an object hidden in the viewport by SetObjsVisibleInViewport; true otherwise.
    bool GetObjVisibleInViewport(int id, int16_t viewport) const;

private:
    unsigned int m_xUnit = 0;
    unsigned int m_yUnit = 0;
    std::set<std::pair<int, int16_t>> m_hidden;
};

} // namespace QZR

#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <KoToolkit/QZTextStyle.h>

namespace QZR
{
/// The engine's placemark (type 108): a named inner geometry of any class, with a text style
/// for its name that the placemark keeps for its whole life (`SetNameTextStyle` copies into
/// it).
///
/// The placemark owns its inner geometry: it deletes it when it is replaced, set to null or
/// when the placemark goes, and a copy copies it. Its defining points, validity and edits are
/// those of the inner geometry; without one it is invalid and has no points. A 3D inner
/// geometry also gives the placemark its box, position and plane bounds, and is what setting
/// the position moves. The plane bounds are computed on every read, since the inner geometry
/// may be edited directly.
class QZGeoPlacemark : public QZGeometry3D
{
public:
    static constexpr int kType = 108;

    QZGeoPlacemark();
    QZGeoPlacemark(const QZGeoPlacemark& other);
    QZGeoPlacemark& operator=(const QZGeoPlacemark& other);
    ~QZGeoPlacemark() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoPlacemark(*this); }

    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    void SetName(const PLTX::PltxUnicodeString& name) { m_name = name; }
    /// The placemark's own name style.
    QZTextStyle* GetNameTextStyle() { return &m_nameStyle; }
    /// Copies the settings of `style` into the placemark's own name style.
    void SetNameTextStyle(const QZTextStyle& style) { m_nameStyle = style; }

    /// The inner geometry; null for none. The placemark keeps it.
    QZGeometry* GetGeometry() const { return m_geometry; }
    /// The innermost geometry that is not a placemark, following inner placemarks; null when
    /// there is none.
    QZGeometry* GetInnestGeometry() const;
    /// Takes the geometry over as the inner geometry, deleting the previous one; false (nothing
    /// changed) for null or a geometry that holds this placemark.
    bool SetGeometry(QZGeometry* geometry);
    /// Deletes the inner geometry; the placemark has none afterwards.
    void SetGeometryNull();

    bool IsValid() const override;
    QZBoundingBox GetBoundingBox() const override;
    PLTX::PltxPoint3D GetPosition() const override;
    bool SetPosition(const PLTX::PltxPoint3D& position) override;
    /// Clears the inner geometry, which stays.
    void Clear() override;
    bool HoldsGeometry(const QZGeometry* geometry) const override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

protected:
    bool IsBoundsCached() const override { return false; }
    PLTX::PltxRect2D ComputeBounds() const override;

private:
    PLTX::PltxUnicodeString m_name;
    QZTextStyle m_nameStyle;
    QZGeometry* m_geometry = nullptr;
};

} // namespace QZR

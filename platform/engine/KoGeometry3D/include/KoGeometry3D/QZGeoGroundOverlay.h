#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry3D/QZGeometry3D.h>

namespace QZR
{
/// The engine's ground overlay (type 1202): a picture laid flat on the ground, as a rectangle of
/// a width and a height (ground units, 0 when new) about its centre ((0, 0, 0) when new).
///
/// The picture is a local image file: PNG, JPEG, BMP or TGA, of which only the header is read,
/// for the picture's size in pixels. A width or height that is still 0 when a picture arrives
/// takes the picture's width or height in pixels. Its defining points are the lower-left and
/// upper-right corners; edits move them and keep the rectangle upright.
class QZGeoGroundOverlay : public QZGeometry3D
{
public:
    static constexpr int kType = 1202;

    QZGeoGroundOverlay();
    QZGeoGroundOverlay(const QZGeoGroundOverlay& other);
    QZGeoGroundOverlay& operator=(const QZGeoGroundOverlay& other);
    ~QZGeoGroundOverlay() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoGroundOverlay(*this); }

    double GetWidth() const { return m_width; }
    /// False (nothing changed) for a negative or NaN width.
    bool SetWidth(double width);
    double GetHeight() const { return m_height; }
    /// False (nothing changed) for a negative or NaN height.
    bool SetHeight(double height);

    /// The local path of the picture; "" for none.
    const PLTX::PltxUnicodeString& GetImagePath() const { return m_imagePath; }
    /// Takes the picture at the local path; "" removes the picture. False (the picture as it
    /// was) for a file that cannot be read or is not a picture of a known kind.
    bool SetImagePath(const PLTX::PltxUnicodeString& path);

    /// True while the centre is a point.
    bool IsValid() const override;
    /// Removes the picture, the size and the centre; the overlay is invalid afterwards.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

private:
    PLTX::PltxPoint3D m_center;
    double m_width = 0;
    double m_height = 0;
    PLTX::PltxUnicodeString m_imagePath;
};

} // namespace QZR

#pragma once

#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoToolkit/QZColorValue3D.h>

namespace QZR
{
/// How the heights of a 3D object are measured.
enum AltitudeMode : int
{
    kClampToGround = 0,    ///< on the terrain; heights are ignored
    kRelativeToGround = 1, ///< above the terrain
    kAbsolute = 2,         ///< above the ellipsoid
};

/// How an extruded shape is drawn.
enum QZFill3DMode : int
{
    kFill3DLine = 0,        ///< outline only
    kFill3DFace = 1,        ///< faces only
    kFill3DLineAndFace = 2, ///< outline and faces
};

/// The engine's 3D style record: line, fill and marker settings, heights, textures and their
/// tiling with which a geometry is drawn.
///
/// It only records what it is given. Sizes, heights, scales and tilings are kept as 32-bit
/// floats, the line width as a double; colours as `QZColorValue3D`. Texture and icon names are
/// local paths. Copies and assignment copy every setting; a copy is a new engine object.
class QZStyle : public QZObject, public QZInstanceCounter<QZStyle>
{
public:
    QZStyle();
    QZStyle(const QZStyle& other);
    QZStyle& operator=(const QZStyle& other);
    ~QZStyle() override;

    /// Reads the settings of the XML text's root element "ovl:Style": "ovl:LineColor",
    /// "ovl:FillColor" and "ovl:MarkerColor" as "r,g,b,a" (0 to 1), "ovl:LineWidth",
    /// "ovl:MarkerSize", "ovl:BottomAltitude", "ovl:ExtendHeight" and "ovl:AltitudeMode" (0 to 2)
    /// as numbers; absent or unreadable settings keep their values. False, with nothing changed,
    /// for text that is no XML or whose root is no "ovl:Style". `version` is accepted for the
    /// engine's argument list.
    bool FromXML(const PLTX::PltxUnicodeString& xml, int version);

    AltitudeMode GetAltitudeMode() const { return m_altitudeMode; }
    void SetAltitudeMode(AltitudeMode mode) { m_altitudeMode = mode; }
    /// Height of the foot of an extruded shape, in metres.
    float GetBottomAltitude() const { return m_bottomAltitude; }
    void SetBottomAltitude(float altitude) { m_bottomAltitude = altitude; }
    /// Height of the extrusion, in metres; 0 for none.
    float GetExtendHeight() const { return m_extendHeight; }
    void SetExtendHeight(float height) { m_extendHeight = height; }

    const QZColorValue3D& GetFillColor() const { return m_fillColor; }
    void SetFillColor(const QZColorValue3D& color) { m_fillColor = color; }
    QZFill3DMode GetFill3DMode() const { return m_fill3DMode; }
    void SetFill3DMode(QZFill3DMode mode) { m_fill3DMode = mode; }
    int GetFillStyle() const { return m_fillStyle; }
    void SetFillStyle(int style) { m_fillStyle = style; }

    const QZColorValue3D& GetLineColor3D() const { return m_lineColor; }
    void SetLineColor3D(const QZColorValue3D& color) { m_lineColor = color; }
    /// Line width in pixels.
    double GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(double width) { m_lineWidth = width; }
    int GetLineStyle() const { return m_lineStyle; }
    void SetLineStyle(int style) { m_lineStyle = style; }

    const QZColorValue3D& GetPointColor() const { return m_pointColor; }
    void SetPointColor(const QZColorValue3D& color) { m_pointColor = color; }
    /// Marker size in pixels (or metres when the size is not fixed in pixels).
    float GetPointSize() const { return m_pointSize; }
    void SetPointSize(float size) { m_pointSize = size; }
    bool GetFixedPixelSize() const { return m_fixedPixelSize; }
    void SetFixedPixelSize(bool fixed) { m_fixedPixelSize = fixed; }
    int GetMarkerStyle() const { return m_markerStyle; }
    void SetMarkerStyle(int style) { m_markerStyle = style; }
    /// True once the marker or line symbol of the style was found to be drawn as a 3D model;
    /// false when made.
    bool IsMarker3D() const { return m_marker3D; }
    void SetMarker3D(bool marker3D) { m_marker3D = marker3D; }

    /// Local path of the marker icon; empty for none.
    const PLTX::PltxUnicodeString& GetIconName() const { return m_iconName; }
    void SetIconName(const PLTX::PltxUnicodeString& name) { m_iconName = name; }
    float GetIconScale() const { return m_iconScale; }
    void SetIconScale(float scale) { m_iconScale = scale; }
    /// The point of the icon placed on the marker's position, in fractions of its size.
    const PLTX::PltxPoint2D& GetIconAnchorPoint() const { return m_iconAnchor; }
    void SetIconAnchorPoint(const PLTX::PltxPoint2D& point) { m_iconAnchor = point; }

    /// Local path of the texture on top of an extruded shape; empty for none.
    const PLTX::PltxUnicodeString& GetTopTexture() const { return m_topTexture; }
    void SetTopTexture(const PLTX::PltxUnicodeString& path) { m_topTexture = path; }
    /// Local paths of the side textures, each followed by ";".
    const PLTX::PltxUnicodeString& GetSideTexture() const { return m_sideTexture; }
    void SetSideTexture(const PLTX::PltxUnicodeString& paths) { m_sideTexture = paths; }
    float GetTilingU() const { return m_tilingU; }
    void SetTilingU(float tiling) { m_tilingU = tiling; }
    float GetTilingV() const { return m_tilingV; }
    void SetTilingV(float tiling) { m_tilingV = tiling; }

private:
    AltitudeMode m_altitudeMode = kRelativeToGround;
    float m_bottomAltitude = 0.0f;
    float m_extendHeight = 0.0f;
    QZColorValue3D m_fillColor;
    QZFill3DMode m_fill3DMode = kFill3DFace;
    int m_fillStyle = 0;
    QZColorValue3D m_lineColor;
    double m_lineWidth = 1.0;
    int m_lineStyle = 0;
    QZColorValue3D m_pointColor;
    float m_pointSize = 4.0f;
    bool m_fixedPixelSize = true;
    int m_markerStyle = 0;
    bool m_marker3D = false;
    PLTX::PltxUnicodeString m_iconName;
    float m_iconScale = 1.0f;
    PLTX::PltxPoint2D m_iconAnchor;
    PLTX::PltxUnicodeString m_topTexture;
    PLTX::PltxUnicodeString m_sideTexture;
    float m_tilingU = 1.0f;
    float m_tilingV = 1.0f;
};

} // namespace QZR

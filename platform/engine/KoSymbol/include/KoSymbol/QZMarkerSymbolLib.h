#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/QZObject.h>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace QZR
{
struct MarkerSymbolXml;

/// One stroke of a marker symbol: its type, tiling and points, each point packed in a short
/// (see QZMarkerSymParam::ShortPointToBytePoint).
class QZMarkerSymStroke : public QZObject
{
public:
    int GetType() const { return m_type; }
    float GetTilingU() const { return m_tilingU; }
    float GetTilingV() const { return m_tilingV; }
    int GetCountOfPoints() const { return static_cast<int>(m_points.size()); }
    /// The packed point at the position; 0 outside the points.
    int16_t GetAt(int index) const;

private:
    friend struct MarkerSymbolXml;
    int m_type = 0;
    float m_tilingU = 1.0f;
    float m_tilingV = 1.0f;
    std::vector<int16_t> m_points;
};

/// One marker symbol of a library: identifier, origin, whether it is drawn as a 3D model, and
/// its strokes, which it owns.
class QZMarkerSymParam : public QZObject
{
public:
    ~QZMarkerSymParam() override;
    int GetID() const { return m_id; }
    bool IsMarker3D() const { return m_marker3D; }
    /// The origin, packed in a short.
    int16_t GetOrigin() const { return m_origin; }
    /// The strokes in drawing order (owned by the symbol).
    const PLTX::PltxArray<QZMarkerSymStroke*>& GetStrokes() const { return m_strokes; }
    /// Unpacks a point: its low byte first, its high byte second.
    static void ShortPointToBytePoint(int16_t point, unsigned char bytes[2]);

private:
    friend struct MarkerSymbolXml;
    int m_id = 0;
    bool m_marker3D = false;
    int16_t m_origin = 0;
    PLTX::PltxArray<QZMarkerSymStroke*> m_strokes;
};

/// The marker symbols of a line symbol library, by identifier.
class QZMarkerSymbolLib : public QZObject
{
public:
    QZMarkerSymbolLib();
    ~QZMarkerSymbolLib() override;
    /// The symbol with the identifier; null when there is none.
    QZMarkerSymParam* GetSymbolByID(int id) const;

private:
    friend struct MarkerSymbolXml;
    std::map<int, std::unique_ptr<QZMarkerSymParam>> m_symbols;
};

} // namespace QZR

#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <map>
#include <memory>
#include <vector>

namespace QZR
{
class QZMarkerSymbolLib;

/// The ribbon trail of a line base: the trail's name and the images it is drawn with.
class QZRibbonTrailSymLine : public QZObject
{
public:
    const PLTX::PltxUnicodeString& GetTrail() const { return m_trail; }
    const std::vector<PLTX::PltxUnicodeString>& GetAllImageData() const { return m_images; }

private:
    friend class QZLineSymbolLib;
    PLTX::PltxUnicodeString m_trail;
    std::vector<PLTX::PltxUnicodeString> m_images;
};

/// One base of a line symbol: the code of the marker symbol drawn along the line, and for
/// ribbon-trail symbols the trail.
class QZLineSymbolBase : public QZObject
{
public:
    /// One dash of the base's pattern: drawn (1) or a gap (0), and its length in metres.
    struct ModeLenPair
    {
        int m_nMode = 0;
        double m_dLength = 0.0;
    };

    int GetAsciiCode() const { return m_code; }
    /// The ribbon trail; null for a base without one.
    QZRibbonTrailSymLine* GetRibbonTrailSymLine() const { return m_trail.get(); }

private:
    friend class QZLineSymbolLib;
    int m_code = 0;
    std::unique_ptr<QZRibbonTrailSymLine> m_trail;
};

/// One line symbol of a library: identifier, type (3 a 3D line symbol, 6 a ribbon trail,
/// others plane symbols) and its bases, which it owns.
class QZLineSymbol : public QZObject
{
public:
    static constexpr int kLine3DType = 3;
    static constexpr int kRibbonTrailType = 6;

    int GetID() const { return m_id; }
    int GetType() const { return m_type; }
    bool IsLineSymbol3D() const { return m_type == kLine3DType; }
    int GetCountOfLineBase() const { return static_cast<int>(m_bases.size()); }
    /// The base at the position; null outside the bases.
    QZLineSymbolBase* GetLineBaseAt(int index) const;

private:
    friend class QZLineSymbolLib;
    int m_id = 0;
    int m_type = 0;
    std::vector<std::unique_ptr<QZLineSymbolBase>> m_bases;
};

/// A line symbol library read from a file: its line symbols and the marker symbols they draw.
///
/// The file is XML: root "LineSymbolLib" with "LineSymbol" children (id, type; "LineBase"
/// children with code, and trail and images, separated by ";", for ribbon trails) and
/// "Marker" children (see QZMarkerSymbolLib::Read).
class QZLineSymbolLib : public QZObject, public QZInstanceCounter<QZLineSymbolLib>
{
public:
    QZLineSymbolLib();
    ~QZLineSymbolLib() override;
    /// Reads the library; false (nothing read) for a missing or malformed file.
    bool LoadFromFile(const PLTX::PltxUnicodeString& path);
    /// The symbol with the identifier; null when there is none.
    QZLineSymbol* GetSymbolByID(int id) const;
    /// The library's marker symbols; never null.
    QZMarkerSymbolLib* GetMarkerSymLib() const { return m_markers.get(); }

private:
    std::map<int, std::unique_ptr<QZLineSymbol>> m_symbols;
    std::unique_ptr<QZMarkerSymbolLib> m_markers;
};

} // namespace QZR

#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
/// The body of a volume layer: its ground rectangle, bottom and top heights (metres) and the
/// texture files that hold its data. The volume layer makes it and deletes it with itself. Every
/// setter is recorded in the call journal, so the order in which values arrive can be read back.
class QZVolume : public QZObject, public QZInstanceCounter<QZVolume>
{
public:
    QZVolume();
    ~QZVolume() override;
    QZVolume(const QZVolume&) = delete;
    QZVolume& operator=(const QZVolume&) = delete;

    const PLTX::PltxRect2D& GetBounds() const { return m_bounds; }
    void SetBounds(const PLTX::PltxRect2D& bounds);
    double GetBottom() const { return m_bottom; }
    void SetBottom(double bottom);
    double GetTop() const { return m_top; }
    void SetTop(double top);
    /// The texture file names, in the order given.
    const PLTX::PltxArray<PLTX::PltxUnicodeString>& GetTextures() const { return m_textures; }
    void SetTextures(const PLTX::PltxArray<PLTX::PltxUnicodeString>& textures);
    /// Asks for the textures to be read again at the next frame.
    void SetNeedLoadData();
    /// How often the textures were asked to be read again.
    int GetNeedLoadDataCount() const { return m_needLoadData; }
    /// Forgets the bounds, heights and textures.
    void Clear();

private:
    PLTX::PltxRect2D m_bounds;
    double m_bottom = 0.0;
    double m_top = 0.0;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_textures;
    int m_needLoadData = 0;
};

} // namespace QZR

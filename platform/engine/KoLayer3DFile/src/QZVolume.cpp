/*
 * Implements the volume's setters. Each one journals its arguments before storing them, so the
 * journal shows the order in which values arrived. Numbers are written compactly, such as
 * "QZVolume::SetTop(12.5)", and texture names are joined by commas. Clear resets the bounds,
 * heights and textures but leaves the reload count alone.
 */
#include <KoBase/QZCallJournal.h>
#include <KoLayer3DFile/QZVolume.h>
#include <string>

namespace QZR
{
namespace
{
// std::to_string writes six decimals and the trailing zeros are trimmed: 12.500000 becomes "12.5",
// and 3.000000 goes through "3." to "3". Values smaller than 0.000001 print as "0".
std::string Number(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}
} // namespace

QZVolume::QZVolume() = default;

QZVolume::~QZVolume() = default;

void QZVolume::SetBounds(const PLTX::PltxRect2D& bounds)
{
    QZCallJournal::Record("QZVolume::SetBounds(" + Number(bounds.left) + "," + Number(bounds.top) +
                          "," + Number(bounds.right) + "," + Number(bounds.bottom) + ")");
    m_bounds = bounds;
}

void QZVolume::SetBottom(double bottom)
{
    QZCallJournal::Record("QZVolume::SetBottom(" + Number(bottom) + ")");
    m_bottom = bottom;
}

void QZVolume::SetTop(double top)
{
    QZCallJournal::Record("QZVolume::SetTop(" + Number(top) + ")");
    m_top = top;
}

void QZVolume::SetTextures(const PLTX::PltxArray<PLTX::PltxUnicodeString>& textures)
{
    std::string names;
    for (uint32_t i = 0; i < textures.GetSize(); ++i)
        names += (i ? "," : "") + textures.GetAt(i).ToStd();
    QZCallJournal::Record("QZVolume::SetTextures(" + names + ")");
    m_textures = textures;
}

void QZVolume::SetNeedLoadData()
{
    QZCallJournal::Record("QZVolume::SetNeedLoadData");
    // A counter rather than a flag, so repeated requests are all visible; Clear does not reset it.
    ++m_needLoadData;
}

void QZVolume::Clear()
{
    QZCallJournal::Record("QZVolume::Clear");
    m_bounds = PLTX::PltxRect2D();
    m_bottom = 0.0;
    m_top = 0.0;
    m_textures.RemoveAll();
}

} // namespace QZR

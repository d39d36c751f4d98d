/*
 * Holds marker symbols by identifier, with bounds-checked access to stroke points and unpacking of
 * a packed point into two bytes.
 */
#include <KoSymbol/QZMarkerSymbolLib.h>

namespace QZR
{
int16_t QZMarkerSymStroke::GetAt(int index) const
{
    if (index < 0 || index >= GetCountOfPoints())
        return 0;
    return m_points[static_cast<size_t>(index)];
}

QZMarkerSymParam::~QZMarkerSymParam()
{
    for (uint32_t i = 0; i < m_strokes.GetSize(); ++i)
        delete m_strokes[i];
}

void QZMarkerSymParam::ShortPointToBytePoint(int16_t point, unsigned char bytes[2])
{
    // The unsigned cast keeps the bit pattern: 770 (0x0302) gives 0x02 then 0x03, and -1 gives
    // 0xFF twice.
    const auto value = static_cast<uint16_t>(point);
    bytes[0] = static_cast<unsigned char>(value & 0xFF);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

QZMarkerSymbolLib::QZMarkerSymbolLib() = default;

QZMarkerSymbolLib::~QZMarkerSymbolLib() = default;

QZMarkerSymParam* QZMarkerSymbolLib::GetSymbolByID(int id) const
{
    const auto it = m_symbols.find(id);
    return it == m_symbols.end() ? nullptr : it->second.get();
}

} // namespace QZR

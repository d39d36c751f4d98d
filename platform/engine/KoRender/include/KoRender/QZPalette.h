#pragma once

#include <KoBase/PltxArray.h>
#include <cstdint>

/// One colour of an image file's palette as the file stores it: blue, green, red and a
/// reserved byte.
struct QZImagePaletteEntry
{
    uint8_t m_nBlue = 0;
    uint8_t m_nGreen = 0;
    uint8_t m_nRed = 0;
    uint8_t m_nReserved = 0;
};

namespace QZR
{
/// The colours of an indexed image, entry i giving the colour of pixel value i.
struct QZPalette
{
    /// One colour: red, green, blue and alpha, 0 to 255.
    struct QZPaletteEntry
    {
        uint8_t m_nRed = 0;
        uint8_t m_nGreen = 0;
        uint8_t m_nBlue = 0;
        uint8_t m_nAlpha = 255;
    };

    PLTX::PltxArray<QZPaletteEntry> m_arrEntries;
};

} // namespace QZR

#pragma once

#include <cstdint>

namespace PLTX
{
/// Packed colours of the engine.
///
/// A colour is one unsigned 32-bit value: red in bits 0 to 7, green in bits 8 to 15, blue in
/// bits 16 to 23 and alpha in bits 24 to 31 (0 fully transparent, 255 opaque). Channel
/// arguments keep only their low 8 bits, so 256 packs as 0 and -1 as 255.

/// Packs an opaque colour: alpha is 255, so `PLTXRGB(0, 0, 0)` is 0xFF000000.
constexpr uint32_t PLTXRGB(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16) | (0xFFu << 24);
}

/// Packs a colour with its alpha (0 transparent to 255 opaque).
constexpr uint32_t PLTXRGBA(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16) |
           ((alpha & 0xFFu) << 24);
}

/// Red channel of a packed colour, 0 to 255.
constexpr uint8_t PLTXREDVAL(uint32_t color)
{
    return static_cast<uint8_t>(color & 0xFFu);
}

/// Green channel of a packed colour, 0 to 255.
constexpr uint8_t PLTXGREENVAL(uint32_t color)
{
    return static_cast<uint8_t>((color >> 8) & 0xFFu);
}

/// Blue channel of a packed colour, 0 to 255.
constexpr uint8_t PLTXBLUEVAL(uint32_t color)
{
    return static_cast<uint8_t>((color >> 16) & 0xFFu);
}

/// Alpha channel of a packed colour, 0 (transparent) to 255 (opaque).
constexpr uint8_t PLTXALPHAVAL(uint32_t color)
{
    return static_cast<uint8_t>((color >> 24) & 0xFFu);
}

} // namespace PLTX

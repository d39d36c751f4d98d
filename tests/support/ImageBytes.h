#pragma once

#include <cstdint>
#include <string>

namespace gavrona::testsupport
{
/// The first bytes of picture files of a given size in pixels: as much of each format as a
/// reader of its header needs, followed by a few bytes standing in for the pixels.
namespace image_bytes
{
inline void putBig(std::string& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void putLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// The PNG signature and an IHDR chunk (8-bit RGBA).
inline std::string Png(uint32_t width, uint32_t height)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    putBig(out, 13, 4);
    out += "IHDR";
    putBig(out, width, 4);
    putBig(out, height, 4);
    out += std::string("\x08\x06\x00\x00\x00", 5);
    putBig(out, 0, 4); // CRC, not checked by header readers
    return out + "pixels";
}

/// A JPEG start marker, an APP0 segment, then a baseline start-of-frame.
inline std::string Jpeg(uint32_t width, uint32_t height)
{
    std::string out("\xFF\xD8", 2);
    out += std::string("\xFF\xE0", 2);
    putBig(out, 16, 2);
    out += std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    out += std::string("\xFF\xC0", 2);
    putBig(out, 17, 2);
    out.push_back(8); // precision
    putBig(out, height, 2);
    putBig(out, width, 2);
    out.push_back(3);
    for (char id = 1; id <= 3; ++id)
        out += std::string{id, '\x11', '\0'}; // component id, 1x1 sampling, quantisation table 0
    return out + std::string("\xFF\xDA", 2) + "pixels";
}

/// A BMP file header and a 40-byte info header; a negative height runs the rows top down.
inline std::string Bmp(int32_t width, int32_t height)
{
    std::string out("BM");
    putLittle(out, 54, 4);
    putLittle(out, 0, 4);
    putLittle(out, 54, 4);
    putLittle(out, 40, 4);
    putLittle(out, static_cast<uint32_t>(width), 4);
    putLittle(out, static_cast<uint32_t>(height), 4);
    putLittle(out, 1, 2);
    putLittle(out, 24, 2);
    out += std::string(24, '\0');
    return out + "pixels";
}

/// An 18-byte TGA header of a true-colour picture.
inline std::string Tga(uint32_t width, uint32_t height)
{
    std::string out(12, '\0');
    out[2] = 2;
    putLittle(out, width, 2);
    putLittle(out, height, 2);
    out.push_back(24);
    out.push_back(0);
    return out + "pixels";
}
} // namespace image_bytes

} // namespace gavrona::testsupport

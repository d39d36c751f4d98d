// Writes the plug-in's cursor resources as cursor files, one per group, into
// <folder>/cursor/<group>.cur: 32 by 32 pixels with an AND mask, at the depth and hot spot of
// the identity table. Run at build time: MakeCursors <folder>.

#include "PluginIdentity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
void putU16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value & 0xff));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xff));
}

void putU32(std::vector<unsigned char>& out, std::uint32_t value)
{
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

// Opaque pixels: a cross-hair through the hot spot and a ring whose size tells the cursors
// apart.
bool opaque(const PluginIdentity::CursorResource& cursor, int x, int y)
{
    const int dx = x - cursor.hotSpotX;
    const int dy = y - cursor.hotSpotY;
    if ((dx == 0 && dy >= -6 && dy <= 6) || (dy == 0 && dx >= -6 && dx <= 6))
        return true;
    const int radius = 3 + cursor.imageId % 9;
    const int distance = dx * dx + dy * dy;
    return distance >= radius * radius && distance < (radius + 1) * (radius + 1);
}

std::vector<unsigned char> cursorFile(const PluginIdentity::CursorResource& cursor)
{
    const int size = PluginIdentity::CursorSize;
    const int bits = cursor.bitCount;
    const int paletteEntries = bits <= 8 ? (1 << bits) : 0;
    const int colourRowBytes = ((size * bits + 31) / 32) * 4;
    const int maskRowBytes = ((size + 31) / 32) * 4;
    const std::uint32_t imageBytes =
        40 + paletteEntries * 4 + (colourRowBytes + maskRowBytes) * size;

    std::vector<unsigned char> out;
    // Directory: reserved, type 2 (cursor), one image.
    putU16(out, 0);
    putU16(out, 2);
    putU16(out, 1);
    // Directory entry: size, colour count, reserved, hot spot, bytes, offset.
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(bits < 8 ? paletteEntries : 0));
    out.push_back(0);
    putU16(out, static_cast<unsigned>(cursor.hotSpotX));
    putU16(out, static_cast<unsigned>(cursor.hotSpotY));
    putU32(out, imageBytes);
    putU32(out, 6 + 16);
    // Bitmap header: the height covers the colour image and the mask.
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(size));
    putU32(out, static_cast<std::uint32_t>(size * 2));
    putU16(out, 1);
    putU16(out, static_cast<unsigned>(bits));
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>((colourRowBytes + maskRowBytes) * size));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    // Palette: black, white, then greys.
    for (int i = 0; i < paletteEntries; ++i)
    {
        const unsigned char grey =
            static_cast<unsigned char>(i == 1 ? 255 : (i * 255) / paletteEntries);
        out.insert(out.end(), {grey, grey, grey, 0});
    }
    // Colour image, bottom row first: opaque pixels white (index 1, or white in 24 bit).
    for (int row = size - 1; row >= 0; --row)
    {
        std::vector<unsigned char> line(static_cast<std::size_t>(colourRowBytes), 0);
        for (int x = 0; x < size; ++x)
        {
            if (!opaque(cursor, x, row))
                continue;
            if (bits == 24)
            {
                line[static_cast<std::size_t>(x * 3)] = 255;
                line[static_cast<std::size_t>(x * 3 + 1)] = 255;
                line[static_cast<std::size_t>(x * 3 + 2)] = 255;
            }
            else if (bits == 8)
            {
                line[static_cast<std::size_t>(x)] = 1;
            }
            else
            {
                line[static_cast<std::size_t>(x / 8)] |=
                    static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    // AND mask, bottom row first: 1 where the screen shows through.
    for (int row = size - 1; row >= 0; --row)
    {
        std::vector<unsigned char> line(static_cast<std::size_t>(maskRowBytes), 0);
        for (int x = 0; x < size; ++x)
        {
            if (!opaque(cursor, x, row))
                line[static_cast<std::size_t>(x / 8)] |=
                    static_cast<unsigned char>(0x80 >> (x % 8));
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: MakeCursors <folder>\n");
        return EXIT_FAILURE;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "cursor";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "MakeCursors: cannot make %s\n", folder.c_str());
        return EXIT_FAILURE;
    }
    for (const PluginIdentity::CursorResource& cursor : PluginIdentity::GetCursors())
    {
        const std::vector<unsigned char> bytes = cursorFile(cursor);
        const std::filesystem::path path = folder / (std::to_string(cursor.groupId) + ".cur");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file)
        {
            std::fprintf(stderr, "MakeCursors: cannot write %s\n", path.c_str());
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

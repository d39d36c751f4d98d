#pragma once

// Pixel addressing, element access and value conversions shared by scan lines and blocks.
// Nothing here checks bounds: callers check a row or an area once and then address freely.

#include <KoBase/PltxArray.h>
#include <KoElement/PltxPixelFormat.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace PLTX
{
namespace raster
{
/// Bits per pixel of a format; 0 for codes outside the table.
constexpr int BitCount(int format)
{
    switch (format)
    {
    case PF_Bit1:
        return 1;
    case PF_Bit4:
        return 4;
    case PF_UInt8:
    case PF_Int8:
        return 8;
    case PF_Int16:
    case PF_UInt16:
        return 16;
    case PF_RGB24:
        return 24;
    case PF_RGB32:
    case PF_Int32:
    case PF_UInt32:
    case PF_Float32:
        return 32;
    case PF_RGB48:
        return 48;
    case PF_Int64:
    case PF_Float64:
        return 64;
    default:
        return 0;
    }
}

/// True for the formats whose pixels read as numbers: every format of the table but 48.
constexpr bool HasValues(int format)
{
    return BitCount(format) > 0 && format != PF_RGB48;
}

/// Bytes that the first `count` pixels of a row take (the last byte counted when partly used).
/// 64-bit, so any int count fits; 0 for a negative count.
constexpr int64_t RowBytes(int format, int64_t count)
{
    return count <= 0 ? 0 : (BitCount(format) * count + 7) / 8;
}

/// True when pixel x lies wholly inside a row of `rowSize` bytes.
constexpr bool PixelInRow(int format, int64_t x, int64_t rowSize)
{
    return x >= 0 && BitCount(format) > 0 && RowBytes(format, x + 1) <= rowSize;
}

template <class T> T Load(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T> void Store(unsigned char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

/// Element x of a row of elements of type T.
template <class T> T LoadAt(const unsigned char* row, int64_t x)
{
    return Load<T>(row + x * static_cast<int64_t>(sizeof(T)));
}

template <class T> void StoreAt(unsigned char* row, int64_t x, T value)
{
    Store<T>(row + x * static_cast<int64_t>(sizeof(T)), value);
}

inline unsigned GetBit(const unsigned char* row, int64_t x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1u;
}

inline void SetBit(unsigned char* row, int64_t x, bool on)
{
    const unsigned char mask = static_cast<unsigned char>(0x80u >> (x & 7));
    if (on)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= static_cast<unsigned char>(~mask);
}

inline unsigned GetNibble(const unsigned char* row, int64_t x)
{
    const unsigned byte = row[x >> 1];
    return (x & 1) ? (byte & 0x0Fu) : (byte >> 4);
}

inline void SetNibble(unsigned char* row, int64_t x, unsigned value)
{
    unsigned char& byte = row[x >> 1];
    if (x & 1)
        byte = static_cast<unsigned char>((byte & 0xF0u) | (value & 0x0Fu));
    else
        byte = static_cast<unsigned char>((byte & 0x0Fu) | ((value & 0x0Fu) << 4));
}

/// Three bytes, the first one highest: b0 * 65536 + b1 * 256 + b2.
inline uint32_t LoadHighFirst24(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

/// Bits 16 to 23 of value into the first byte, 8 to 15 into the second, 0 to 7 into the third.
inline void StoreHighFirst24(unsigned char* p, uint32_t value)
{
    p[0] = static_cast<unsigned char>(value >> 16);
    p[1] = static_cast<unsigned char>(value >> 8);
    p[2] = static_cast<unsigned char>(value);
}

/// The integer part of v; values beyond the range clamp to its ends and NaN gives 0.
inline int64_t TruncToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (v < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

/// The integer part of v; values beyond the range clamp to its ends and NaN gives 0.
inline int32_t TruncToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

/// v as a float; beyond the float range it becomes an infinity of its sign.
inline float ToFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax)
        return std::numeric_limits<float>::infinity();
    if (v < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

/// True for the values an extremum search skips as no-data of their own kind: NaN, values near
/// the largest float and values near the largest double, of either sign.
inline bool IsFillerValue(double v)
{
    if (std::isnan(v))
        return true;
    const double magnitude = std::fabs(v);
    return std::fabs(magnitude - 3.4028234663852886e38) <= 1.0000000150474662e29 ||
           std::fabs(magnitude - 1.7976931348623157e308) <= 1e292;
}

/// True when v is the no-value within 1e-10.
inline bool IsNoValue(double v, double noValue)
{
    const double d = v - noValue;
    return -1e-10 < d && d < 1e-10;
}

/// Running maximum and minimum of the values taken.
struct Extremum
{
    bool taken = false;
    double maxValue = 0.0;
    double minValue = 0.0;

    void Take(double v)
    {
        if (!taken)
        {
            taken = true;
            maxValue = minValue = v;
            return;
        }
        if (v > maxValue)
            maxValue = v;
        if (v < minValue)
            minValue = v;
    }
};

/// Resizes a pixel buffer to n bytes, new bytes 0. False, and no change, for a negative n, more
/// than 2^31 - 1 bytes or memory that cannot be had.
bool ResizeBuffer(PltxArray<unsigned char>& buffer, int64_t n);

/// Exchanges the first and third channel of every complete pixel of the buffer: bytes for
/// formats 24 and 32, 16-bit words for formats 48 and 64. Other formats are left alone.
void SwapBlueRed(unsigned char* data, size_t size, int format);

/// Copies `count` pixels from pixel `srcStart` of one row to pixel `dstStart` of another: bit by
/// bit, nibble by nibble, or as one run of bytes. The caller has checked both ranges.
void CopyPixels(int format,
                const unsigned char* src,
                int64_t srcStart,
                unsigned char* dst,
                int64_t dstStart,
                int64_t count);

} // namespace raster
} // namespace PLTX

#pragma once

// Pixel addressing, element access and value conversions shared by scan lines and blocks.
// Nothing here checks bounds: callers check a row or an area once and then address freely.

#include "Closeness.h"

#include <KoBase/PltxArray.h>
#include <KoElement/PltxPixelFormat.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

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
    return areClose(v, noValue);
}

/// Running maximum and minimum of the values taken.
struct Extremum
{
    bool taken = false;
    double maxValue = 0.0;
    double minValue = 0.0;

    /// Takes v unless it is the no-value (when `noValue` is not null) or a filler value.
    void TakeData(double v, const double* noValue)
    {
        if ((noValue && IsNoValue(v, *noValue)) || IsFillerValue(v))
            return;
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

    /// Gives the maximum and minimum taken; false, and both outputs left alone, when none was.
    bool Give(double& maxOut, double& minOut) const
    {
        if (!taken)
            return false;
        maxOut = maxValue;
        minOut = minValue;
        return true;
    }
};

/// A pixel format as a compile-time constant.
template <int Format> using FormatTag = std::integral_constant<int, Format>;

/// Calls `visit` with the tag of `format`, or with the tag of `PF_None` for a code outside the
/// table. The one switch over the formats: what a pixel operation does per format is written once
/// as a template on the tag and inlined into it.
template <class Visit> decltype(auto) VisitFormat(int format, Visit&& visit)
{
    switch (format)
    {
    case PF_Bit1:
        return visit(FormatTag<PF_Bit1>());
    case PF_Bit4:
        return visit(FormatTag<PF_Bit4>());
    case PF_UInt8:
        return visit(FormatTag<PF_UInt8>());
    case PF_Int8:
        return visit(FormatTag<PF_Int8>());
    case PF_Int16:
        return visit(FormatTag<PF_Int16>());
    case PF_UInt16:
        return visit(FormatTag<PF_UInt16>());
    case PF_RGB24:
        return visit(FormatTag<PF_RGB24>());
    case PF_RGB32:
        return visit(FormatTag<PF_RGB32>());
    case PF_RGB48:
        return visit(FormatTag<PF_RGB48>());
    case PF_Int32:
        return visit(FormatTag<PF_Int32>());
    case PF_UInt32:
        return visit(FormatTag<PF_UInt32>());
    case PF_Int64:
        return visit(FormatTag<PF_Int64>());
    case PF_Float32:
        return visit(FormatTag<PF_Float32>());
    case PF_Float64:
        return visit(FormatTag<PF_Float64>());
    default:
        return visit(FormatTag<PF_None>());
    }
}

/// A type carried as a value.
template <class T> struct TypeTag
{
    using type = T;
};

/// The type of one pixel of the formats whose pixel is a number of whole bytes; void for bits,
/// nibbles, the colour formats and unknown codes.
template <int Format> constexpr auto ElementTag()
{
    if constexpr (Format == PF_UInt8)
        return TypeTag<uint8_t>();
    else if constexpr (Format == PF_Int8)
        return TypeTag<int8_t>();
    else if constexpr (Format == PF_Int16)
        return TypeTag<int16_t>();
    else if constexpr (Format == PF_UInt16)
        return TypeTag<uint16_t>();
    else if constexpr (Format == PF_Int32)
        return TypeTag<int32_t>();
    else if constexpr (Format == PF_UInt32)
        return TypeTag<uint32_t>();
    else if constexpr (Format == PF_Int64)
        return TypeTag<int64_t>();
    else if constexpr (Format == PF_Float32)
        return TypeTag<float>();
    else if constexpr (Format == PF_Float64)
        return TypeTag<double>();
    else
        return TypeTag<void>();
}
template <int Format> using Element = typename decltype(ElementTag<Format>())::type;

/// True for the formats whose pixels are plain numbers: bits, nibbles and the element formats.
template <int Format>
constexpr bool kIsNumber =
    Format == PF_Bit1 || Format == PF_Bit4 || !std::is_void_v<Element<Format>>;

/// Pixel x of a row of a plain-number format in its own type: unsigned for bits and nibbles,
/// else the element.
template <int Format> auto LoadElement(const unsigned char* row, int64_t x)
{
    static_assert(kIsNumber<Format>, "the format's pixels are not plain numbers");
    if constexpr (Format == PF_Bit1)
        return GetBit(row, x);
    else if constexpr (Format == PF_Bit4)
        return GetNibble(row, x);
    else
        return LoadAt<Element<Format>>(row, x);
}

/// Writes pixel x of a row of a plain-number format from an integer: the low bits the format
/// holds (a bit is set when the integer is not 0); floats take the integer's value.
template <int Format> void StoreInteger(unsigned char* row, int64_t x, int64_t value)
{
    static_assert(kIsNumber<Format>, "the format's pixels are not plain numbers");
    if constexpr (Format == PF_Bit1)
        SetBit(row, x, value != 0);
    else if constexpr (Format == PF_Bit4)
        SetNibble(row, x, static_cast<unsigned>(value));
    else if constexpr (std::is_integral_v<Element<Format>>)
    {
        using Bits = std::make_unsigned_t<Element<Format>>;
        StoreAt<Bits>(row, x, static_cast<Bits>(value));
    }
    else
        StoreAt<Element<Format>>(row, x, static_cast<Element<Format>>(value));
}

/// Pixel x of a row as a number; 0.0 for the formats whose pixels are not plain numbers (the
/// colour formats, which blocks and scan lines read each in their own way, and unknown codes).
template <int Format> double LoadNumber(const unsigned char* row, int64_t x)
{
    if constexpr (kIsNumber<Format>)
        return static_cast<double>(LoadElement<Format>(row, x));
    else
        return 0.0;
}

/// Writes pixel x of a row from a number: integer formats take the low bits of the integer
/// part (the signed 32-bit integer clamps to its range, as the integer part does to 64 bits),
/// floats the value. No range check. False, and nothing written, for the formats whose pixels
/// are not plain numbers.
template <int Format> bool StoreNumber(unsigned char* row, int64_t x, double value)
{
    if constexpr (!kIsNumber<Format>)
        return false;
    else
    {
        if constexpr (Format == PF_Int32)
            StoreAt<int32_t>(row, x, TruncToInt32(value));
        else if constexpr (Format == PF_Float32)
            StoreAt<float>(row, x, ToFloat(value));
        else if constexpr (Format == PF_Float64)
            StoreAt<double>(row, x, value);
        else
            StoreInteger<Format>(row, x, TruncToInt64(value));
        return true;
    }
}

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

/*
 * Each conversion is a single pass with no shared state: strings go through the engine string's
 * UTF-8 routines, variants are switched on their type code, arrays are resized and then filled
 * index by index, and packed colours are the low 32 bits moved unchanged into or out of the engine
 * colour.
 */
#include "Conversions.h"

#include <cstdint>

PLTX::PltxUnicodeString StdStringToUnicode(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text, PLTX::PLTXCharset::UTF8);
    return result;
}

std::string UnicodeToStdString(const PLTX::PltxUnicodeString& text)
{
    return text.ToStd(PLTX::PLTXCharset::UTF8);
}

FB::variant VariantToScriptValue(const PLTX::PltxVariant& value)
{
    switch (value.GetType())
    {
    case 1:
    case 2:
        // The casts keep the low 16 bits and read them as signed, so 65535 becomes -1 and 65536
        // becomes 0.
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value.ToInt())));
    case 3:
        return value.ToInt();
    case 4:
        // Keeps the low 32 bits, so 0x100000005 becomes 5 and 0xFFFFFFFF becomes -1.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.ToLong())));
    case 5:
    case 6:
        return value.ToDouble();
    case 9:
        return UnicodeToStdString(value.ToString());
    case 12:
        return value.ToInt() != 0;
    default:
        return FB::variant();
    }
}

int VectorToDoubleArray(const std::vector<double>& values, PLTX::PltxArray<double>& array)
{
    const auto n = static_cast<uint32_t>(values.size());
    array.SetSize(n);
    for (uint32_t i = 0; i < n; ++i)
        array.SetAt(i, values[i]);
    return static_cast<int>(n);
}

std::vector<double> DoubleArrayToVector(const PLTX::PltxArray<double>& array)
{
    return std::vector<double>(array.begin(), array.end());
}

void VectorToIntArray(const std::vector<int>& values, PLTX::PltxArray<int>& array)
{
    const auto n = static_cast<uint32_t>(values.size());
    array.SetSize(n);
    for (uint32_t i = 0; i < n; ++i)
        array.SetAt(i, values[i]);
}

std::vector<int> IntArrayToVector(const PLTX::PltxArray<int>& array)
{
    return std::vector<int>(array.begin(), array.end());
}

uint32_t PackedColorBits(ScriptColor packed)
{
    // The conversion to unsigned wraps modulo 2^32, so -16776961 and 0xFF0000FF both give
    // 0xFF0000FF.
    return static_cast<uint32_t>(packed);
}

int32_t PackedColorToScript(uint32_t bits)
{
    return static_cast<int32_t>(bits);
}

QZR::QZColorValue3D PackedToColor(ScriptColor packed)
{
    QZR::QZColorValue3D color;
    color.SetValue(PackedColorBits(packed));
    return color;
}

int32_t ColorToPacked(const QZR::QZColorValue3D& color)
{
    return PackedColorToScript(color.GetValue());
}

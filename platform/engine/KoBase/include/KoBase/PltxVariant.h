#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace PLTX
{
/// The engine's variant: a type code and one value.
///
/// Type codes: 0 empty, 1 byte, 2 short, 3 int, 4 64-bit long, 5 float, 6 double, 7 time,
/// 8 binary, 9 string, 12 boolean. The readers convert between the numeric kinds; a string
/// reads as the number it starts with, and every kind reads as text.
class PltxVariant
{
public:
    enum Type
    {
        Null = 0,
        Byte = 1,
        Short = 2,
        Int = 3,
        Long = 4,
        Float = 5,
        Double = 6,
        Time = 7,
        Binary = 8,
        String = 9,
        Bool = 12
    };

    PltxVariant() = default;
    /// A numeric or boolean variant of the given type code holding the value.
    PltxVariant(int type, int64_t value);
    /// A variant of type 5 or 6 (or 7 for a time) holding the value.
    PltxVariant(int type, double value);
    explicit PltxVariant(const PltxUnicodeString& text);

    int GetType() const { return m_type; }
    int ToInt() const;
    int64_t ToLong() const;
    double ToDouble() const;
    PltxUnicodeString ToString() const;

private:
    int m_type = Null;
    int64_t m_integer = 0;
    double m_double = 0;
    PltxUnicodeString m_text;
};

} // namespace PLTX

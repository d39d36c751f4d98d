#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

/// Readable descriptions of element data, so that tests compare what an element holds with what
/// it was given (arrays with their grow steps) and print both when they differ.
namespace ElementTestSupport
{
inline void describe(std::ostream& out, double v)
{
    out << v;
}

inline void describe(std::ostream& out, int v)
{
    out << v;
}

inline void describe(std::ostream& out, unsigned char v)
{
    out << static_cast<int>(v);
}

inline void describe(std::ostream& out, const PLTX::PltxPoint2D& p)
{
    out << '(' << p.x << ' ' << p.y << ')';
}

inline void describe(std::ostream& out, const PLTX::PltxPoint3D& p)
{
    out << '(' << p.x << ' ' << p.y << ' ' << p.z << ')';
}

inline void describe(std::ostream& out, const PLTX::PltxUnicodeString& s)
{
    out << '"' << s.ToStd() << '"';
}

template <class T> void describe(std::ostream& out, const PLTX::PltxArray<T>& a)
{
    out << '[';
    for (const T& v : a)
    {
        describe(out, v);
        out << ' ';
    }
    out << "]/" << a.GetGrowSize();
}

/// One line describing every value of a tuple, in order.
template <class... T> std::string describe(const std::tuple<T...>& values)
{
    std::ostringstream out;
    out.precision(17);
    std::apply([&out](const auto&... v) { ((describe(out, v), out << "; "), ...); }, values);
    return out.str();
}

/// An array holding the values, with the given grow step.
template <class T> PLTX::PltxArray<T> arrayOf(std::vector<T> values, uint32_t growSize = 0)
{
    PLTX::PltxArray<T> a(values);
    a.SetGrowSize(growSize);
    return a;
}
} // namespace ElementTestSupport

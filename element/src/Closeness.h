#pragma once

namespace PLTX
{
/// Whether two doubles are close: their difference lies strictly between -1e-10 and 1e-10.
inline bool areClose(double a, double b)
{
    const double d = a - b;
    return d > -1e-10 && d < 1e-10;
}

} // namespace PLTX

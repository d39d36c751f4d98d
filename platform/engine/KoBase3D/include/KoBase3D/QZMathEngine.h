#pragma once

#include <cmath>

namespace QZR
{
/// The engine's small numeric helpers.
class QZMathEngine
{
public:
    /// True when the value is NaN (of any kind).
    static bool IsRealNaN(double value) { return std::isnan(value); }
};

} // namespace QZR

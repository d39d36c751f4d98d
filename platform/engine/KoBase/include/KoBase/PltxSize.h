#pragma once

namespace PLTX
{
/// An integer size (width cx, height cy).
struct PltxSize
{
    int cx = 0;
    int cy = 0;

    PltxSize() = default;
    PltxSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}

    friend bool operator==(const PltxSize& a, const PltxSize& b)
    {
        return a.cx == b.cx && a.cy == b.cy;
    }
    friend bool operator!=(const PltxSize& a, const PltxSize& b) { return !(a == b); }
};

} // namespace PLTX

#pragma once

namespace QZR
{
/// The stage of the drawing pipeline a GPU program runs in.
enum GpuProgramType
{
    GpuProgramVertex = 0,
    GpuProgramFragment = 1,
    GpuProgramGeometry = 2,
};

} // namespace QZR

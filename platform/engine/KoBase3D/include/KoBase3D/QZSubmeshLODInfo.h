#pragma once

#include <cstdint>

namespace QZR
{
/// One level of detail of a mesh part: from which viewing distance (engine units) it is drawn
/// and which run of the mesh's vertex indexes it draws.
struct QZSubmeshLODInfo
{
    double m_dDistance = 0.0;
    uint32_t m_nIndexStart = 0;
    uint32_t m_nIndexCount = 0;
};

} // namespace QZR

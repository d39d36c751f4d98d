#pragma once

#include <cstdint>

namespace QZR
{
/// One block of a model's drawing data: a run of vertexes drawn with one material (the index
/// into the model's material list).
struct ModelBlock
{
    uint32_t m_nVertexStart = 0;
    uint32_t m_nVertexCount = 0;
    int m_nMaterialIndex = 0;
};

} // namespace QZR

#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One drawing pass of a material, kept by value under its name: the GPU programs it runs (by
/// name, empty for the fixed pipeline) and its depth, lighting and blending switches.
struct QZPass
{
    PLTX::PltxUnicodeString m_strName;
    PLTX::PltxUnicodeString m_strVertexProgram;
    PLTX::PltxUnicodeString m_strFragmentProgram;
    bool m_bDepthCheck = true;
    bool m_bDepthWrite = true;
    bool m_bLighting = true;
    bool m_bBlend = false;
};

} // namespace QZR

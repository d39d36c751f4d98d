#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One level of detail of a model loaded on demand: the range of viewing distances (engine
/// units) in which it is shown and the model file that holds it.
struct QZDynModelLODInfo
{
    double m_dMinDistance = 0.0;
    double m_dMaxDistance = 0.0;
    PLTX::PltxUnicodeString m_strModelFile;
};

} // namespace QZR

// The exported arrays of plain values, base values, field descriptions and arrays.
#include "ExportedContainers.h"

#include <KoBase/PltxPoint.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxRect.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/PltxVariant.h>
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfo.h>
#include <cstdint>
#include <utility>

template class PLTX::PltxArray<float>;
template class PLTX::PltxArray<double>;
template class PLTX::PltxArray<int>;
template class PLTX::PltxArray<unsigned char>;
template class PLTX::PltxArray<unsigned short>;
template class PLTX::PltxArray<unsigned int>;
template class PLTX::PltxArray<uint64_t>;
template class PLTX::PltxArray<void*>;
template class PLTX::PltxArray<unsigned char*>;
template class PLTX::PltxArray<std::pair<int, int>>;
template class PLTX::PltxArray<PLTX::PltxPoint>;
template class PLTX::PltxArray<PLTX::PltxRect>;
template class PLTX::PltxArray<PLTX::PltxRect2D>;
template class PLTX::PltxArray<PLTX::PltxPoint2D>;
template class PLTX::PltxArray<PLTX::PltxPoint3D>;
template class PLTX::PltxArray<PLTX::PltxUnicodeString>;
template class PLTX::PltxArray<PLTX::PltxVariant>;
template class PLTX::PltxArray<PLTX::PltxFieldInfo>;
template class PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine>;
template class PLTX::PltxArray<PLTX::PltxArray<PLTX::PltxPoint3D>>;
template class PLTX::PltxArray<PLTX::PltxArray<QZR::QZLayer3D*>>;
template class PLTX::PltxArray<PLTX::PltxArray<QZR::QZTextureImage*>>;

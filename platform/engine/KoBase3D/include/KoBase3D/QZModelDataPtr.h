#pragma once

#include <KoBase3D/ModelDataInfo.h>
#include <memory>

namespace QZR
{
/// Shared model data, kept as long as any model that draws it.
using QZModelDataPtr = std::shared_ptr<ModelDataInfo>;

} // namespace QZR

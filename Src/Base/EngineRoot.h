#pragma once

#include "Base/EngineHolder.h"

#include <vector>

namespace QZR
{
class QZRoot3D;
class QZScene3D;
} // namespace QZR

/// The engine root of the process and the engine scenes of its elements; touched only on the
/// browser's thread.
struct EngineRoot
{
    EngineHolder<QZR::QZRoot3D> root;
    std::vector<QZR::QZScene3D*> liveScenes; // in attach order
};

/// The process's engine root state. Normally emptied by the last shutdown; an element never shut
/// down loses its root when the library unloads.
EngineRoot& TheEngineRoot();

/// The engine root, made and initialised on first use.
QZR::QZRoot3D* EngineRoot3D();

/*
 * Keeps the process's single engine root state in a function-local static and builds the engine
 * root on first request.
 */
#include "Base/EngineRoot.h"

#include <KoScene/QZRoot3D.h>

EngineRoot& TheEngineRoot()
{
    static EngineRoot state;
    return state;
}

QZR::QZRoot3D* EngineRoot3D()
{
    EngineRoot& state = TheEngineRoot();
    if (!state.root)
    {
        state.root.Reset(new QZR::QZRoot3D());
        state.root->Initialize(nullptr);
        state.root->SetGraphics3DType(3);
    }
    return state.root.Get();
}

#pragma once

#include "Base/EngineRows.h"
#include "Geometry3D/VXGeometry3D.h"

#include <KoGeometry/QZGeometry.h>

/// The base of a shape of the page over an engine geometry of class `EngineClass`: the shape
/// shows only an engine geometry of that class's type code (`EngineClass::kType`), and reaches
/// it typed through `GetEngine`, both for its own code and for its registration rows
/// (`EngineRows`). The geometry table files the shape under the same code (`kType`).
template <class EngineClass>
class ShapeOf : public VXGeometry3D, public EngineRows<ShapeOf<EngineClass>, EngineClass>
{
public:
    /// The engine class of the shape's geometries.
    using Engine = EngineClass;
    /// The type code of the shape's geometries, the engine class's own.
    static constexpr int kType = Engine::kType;

    // Rows read and write this class's engine object, not the base class's.
    using EngineRows<ShapeOf<EngineClass>, EngineClass>::Read;
    using EngineRows<ShapeOf<EngineClass>, EngineClass>::Write;

protected:
    /// True for an engine geometry of the engine class's type code only: a geometry of a
    /// derived engine class with a code of its own does not fit.
    bool Fits(const QZR::QZGeometry& geometry) const override
    {
        return geometry.GetType() == kType && dynamic_cast<const Engine*>(&geometry);
    }

    /// The engine geometry; null without one.
    Engine* GetEngine() const
    {
        QZR::QZGeometry* geometry = GetQZGeometry();
        return geometry && geometry->GetType() == kType ? dynamic_cast<Engine*>(geometry) : nullptr;
    }

private:
    friend class EngineRows<ShapeOf<EngineClass>, EngineClass>;
};

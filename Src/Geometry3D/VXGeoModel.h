#pragma once

#include "Geometry3D/VXGeometry3D.h"

/// A model placed in the scene (type 1201) over an engine QZGeoModel, which a new wrapper makes
/// and owns; a fetched model arrives in one.
class VXGeoModel : public VXGeometry3D
{
public:
    VXGeoModel();

protected:
    bool Fits(const QZR::QZGeometry& geometry) const override;
};

#include "Geometry3D/VXGeoModel.h"

#include <KoGeometry3D/QZGeoModel.h>

VXGeoModel::VXGeoModel()
{
    SetQZGeometry(new QZR::QZGeoModel());
}

bool VXGeoModel::Fits(const QZR::QZGeometry& geometry) const
{
    return dynamic_cast<const QZR::QZGeoModel*>(&geometry) != nullptr;
}

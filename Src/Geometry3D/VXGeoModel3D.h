#pragma once

#include "Geometry3D/ShapeOf.h"

#include <KoGeometry3D/QZGeoModelPro.h>
#include <string>

class VXModel;
class VXNodeAnimation;

/// A model geometry built on a model node (type 1218) over an engine QZGeoModelPro, which a
/// new wrapper makes and owns: the node model's file path (kept as given), whether it is placed
/// by longitude and latitude, and its node animation. Never empty; "SetEmpty" changes nothing.
class VXGeoModel3D : public ShapeOf<QZR::QZGeoModelPro>
{
public:
    VXGeoModel3D();
    /// A node model over a copy of the model's node (an empty node for null).
    explicit VXGeoModel3D(const VXModel* model);
    ~VXGeoModel3D() override;

    /// "FilePath": the model file the node model is drawn from.
    /// "IsLonLat": whether the model's coordinates are longitude and latitude in degrees rather
    /// than metres.
    /// "IsEmpty": always false: a node model is never empty, whatever its node (an empty one
    /// included), also after "SetEmpty", which changes nothing.

    /// The node animation, made on the first read and the same wrapper afterwards while the
    /// engine geometry keeps it; null without an engine geometry.
    boost::shared_ptr<VXNodeAnimation> GetNodeAnimation();

    void SetEmpty() override {}

private:
    boost::shared_ptr<VXNodeAnimation> m_nodeAnimation;
};

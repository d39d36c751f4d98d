#pragma once

#include <boost/shared_ptr.hpp>

namespace QZR
{
class QZGeometry;
}
class VXGeometry;

/// A new owning geometry wrapper of the class for the type code, over a new empty engine
/// geometry; null for a code without a wrapper class.
boost::shared_ptr<VXGeometry> CreateGeometryByType(int type);

/// A wrapper of the class for the geometry's type code that shows `geometry` without owning it
/// (the wrapper's own new engine geometry is deleted); null for null or a code without a
/// wrapper class. Something else keeps `geometry`.
boost::shared_ptr<VXGeometry> WrapGeometry(QZR::QZGeometry* geometry);

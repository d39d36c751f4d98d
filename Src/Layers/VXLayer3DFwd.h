#pragma once

#include <boost/shared_ptr.hpp>
#include <firebreath/DeclaredScriptClass.h>

namespace QZR
{
class QZLayer3D;
}
class VXLayer3D;

/// Layer objects as code that only declares the class may use them (the selection does): rows
/// hand them to the page as "VXLayer3D". Defined with the class.
template <> struct FB::DeclaredScriptClass<VXLayer3D>
{
    static constexpr const char* name = "VXLayer3D";
    /// The same object as a scripting object; empty for empty.
    static FB::JSAPIPtr object(const boost::shared_ptr<VXLayer3D>& layer);
};

/// A new layer object that shows the engine layer without owning it; null shows none.
boost::shared_ptr<VXLayer3D> MakeLayer3DView(QZR::QZLayer3D* layer);
/// Lets the object's engine layer redraw its selection; nothing without an engine layer.
void UpdateLayer3DSelection(VXLayer3D& layer);

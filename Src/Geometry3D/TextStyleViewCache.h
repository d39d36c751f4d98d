#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <functional>

namespace FB
{
class JSAPI;
}
namespace QZR
{
class QZTextStyle;
}
class VXTextStyle;

/// The text style object that a geometry wrapper hands out for a text style its engine geometry
/// keeps (a 3D text's style, a placemark's name style): one view, the same object while the
/// page holds it, which keeps the wrapper alive.
class TextStyleViewCache
{
public:
    /// The cached view, else a new view of `style` (null for null) that keeps `holder` alive.
    boost::shared_ptr<VXTextStyle> Get(QZR::QZTextStyle* style,
                                       const boost::shared_ptr<const FB::JSAPI>& holder);

    /// Gives the engine the settings of an owning text style object through `apply`, then turns
    /// the object into the view of `style` (its own engine text style is deleted) in place of
    /// the cached one. False, with nothing changed, for null, an object that does not own its
    /// engine text style, or one that already shows `style`.
    bool Take(const boost::shared_ptr<VXTextStyle>& object,
              QZR::QZTextStyle* style,
              const std::function<void(const QZR::QZTextStyle&)>& apply,
              const boost::shared_ptr<const FB::JSAPI>& holder);

    /// Points the cached view at `style` (null: at none) after the engine geometry changed.
    void Repoint(QZR::QZTextStyle* style);

private:
    boost::weak_ptr<VXTextStyle> m_view;
};

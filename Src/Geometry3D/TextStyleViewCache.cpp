/*
 * Keeps at most one page view of a geometry's engine text style, through a weak pointer. Get
 * reuses the view while the page holds it and otherwise builds a new one. Take turns an owning
 * style object into that view after its settings reach the engine. Repoint moves a live view onto
 * a replaced engine style.
 */
#include "Geometry3D/TextStyleViewCache.h"

#include "Styles/VXTextStyle.h"

#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZTextStyle.h>
#include <boost/make_shared.hpp>

boost::shared_ptr<VXTextStyle>
TextStyleViewCache::Get(QZR::QZTextStyle* style, const boost::shared_ptr<const FB::JSAPI>& holder)
{
    // Once the page drops the view the weak pointer expires, and the next call builds a new
    // object.
    if (boost::shared_ptr<VXTextStyle> view = m_view.lock())
        return view;
    if (!style)
        return {};
    auto view = boost::make_shared<VXTextStyle>();
    view->SetQZTextStyle(style); // its own new text style goes
    view->SetHolder(holder);
    m_view = view;
    return view;
}

bool TextStyleViewCache::Take(const boost::shared_ptr<VXTextStyle>& object,
                              QZR::QZTextStyle* style,
                              const std::function<void(const QZR::QZTextStyle&)>& apply,
                              const boost::shared_ptr<const FB::JSAPI>& holder)
{
    QZR::QZTextStyle* given = object ? object->GetQZTextStyle() : nullptr;
    if (!style || !given || !object->GetAutoRelease())
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("only a text style that owns its engine text style "
                                       "is taken"));
        return false;
    }
    if (given == style)
        return false; // shows that style already
    // The settings are read from `given` before the object lets go of it, since letting go deletes
    // it.
    apply(*given);
    object->SetQZTextStyle(nullptr);
    // Owning is switched off before pointing at `style`, so the object never deletes the style the
    // geometry keeps.
    object->SetAutoRelease(false);
    object->SetQZTextStyle(style);
    object->SetHolder(holder);
    m_view = object;
    return true;
}

void TextStyleViewCache::Repoint(QZR::QZTextStyle* style)
{
    if (boost::shared_ptr<VXTextStyle> view = m_view.lock())
        view->SetQZTextStyle(style);
}

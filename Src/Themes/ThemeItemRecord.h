#pragma once

#include "Conversions.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoTheme3DBase/QZTheme3DItem.h>
#include <KoToolkit/QZStyle.h>
#include <boost/make_shared.hpp>

/// The engine record an item of a unique-value or range map stands for, built from its script
/// getters; an item without a style leaves the record's own style.
template <class Item> QZR::QZTheme3DItem RecordOf(Item& item)
{
    QZR::QZTheme3DItem record;
    record.m_bModellingStyleEnabled = item.GetIsModellingStyleEnabled();
    record.m_bVisible = item.GetIsVisible();
    record.m_strCaption = StdStringToUnicode(item.GetCaption());
    if (const boost::shared_ptr<VXGeoStyle3D> style = item.GetStyle3D())
    {
        if (const QZR::QZStyle* engine = style->GetQZStyle())
            record.m_style = *engine;
    }
    return record;
}

/// Copies the settings into the item's own style object, made first when there is none.
inline void CopyIntoOwnStyle(boost::shared_ptr<VXGeoStyle3D>& own, const QZR::QZStyle& settings)
{
    if (!own)
        own = boost::make_shared<VXGeoStyle3D>();
    if (QZR::QZStyle* engine = own->GetQZStyle())
        *engine = settings;
}

/// A style object that views `style`, which an engine map keeps.
inline boost::shared_ptr<VXGeoStyle3D> StyleViewOf(QZR::QZStyle* style)
{
    auto view = boost::make_shared<VXGeoStyle3D>();
    view->SetQZStyle(style);
    return view;
}

#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZStyle.h>

namespace QZR
{
/// One item of a unique-value or range map: how the objects it stands for are drawn.
struct QZTheme3DItem
{
    /// Whether the objects of this item are shown.
    bool m_bVisible = true;
    PLTX::PltxUnicodeString m_strCaption;
    QZStyle m_style;
    /// Whether the objects of this item are drawn with their modelling style.
    bool m_bModellingStyleEnabled = false;
};

} // namespace QZR

/*
 * Exposes an engine bubble to page script. The constructor binds each script property to a getter
 * and a setter, many of them generic Read and Write adapters that call the engine bubble through a
 * value conversion. Every accessor first checks the engine bubble and gives 0 or null, or does
 * nothing, once ReleaseQZBubble has cleared it. Size setters change one side and resend the other
 * as read back; the title style is a script object made on first read and kept until release.
 */
#include "VXBubble.h"

#include "Conversions.h"
#include "Geometry/VXPoint3D.h"
#include "Styles/VXTextStyle.h"

#include <KoRender/QZBubble.h>
#include <boost/make_shared.hpp>
#include <cstdlib>

namespace
{
// std::abs of INT32_MIN overflows, so that one value maps to INT32_MAX; -50 gives 50.
int Magnitude(int value)
{
    return value == INT32_MIN ? INT32_MAX : std::abs(value);
}
} // namespace

VXBubble::VXBubble()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"), m_bubble(new QZR::QZBubble())
{
    using S = VXBubble;
    using E = QZR::QZBubble;
    // Properties bound with Get alone (Left, Top, ID, ClientLeft, ClientTop) are given no setter.
    registerClassMembers<S>(
        [](auto& r)
        {
            // Where it points and how it looks.
            r.GetSet("Pointer", &S::GetPointer, &S::SetPointer);
            r.GetSet("BackColor",
                     &S::Read<&E::GetBackColor, &ColorToPacked>,
                     &S::Write<&E::SetBackColor, &PackedToColor>);
            r.GetSet("FrameColor",
                     &S::Read<&E::GetFrameColor, &ColorToPacked>,
                     &S::Write<&E::SetFrameColor, &PackedToColor>);
            // Placement and sizes.
            r.Get("Left", &S::GetLeft);
            r.Get("Top", &S::GetTop);
            r.GetSet("Width", &S::GetWidth, &S::SetWidth);
            r.GetSet("Height", &S::GetHeight, &S::SetHeight);
            r.Get("ID", &S::Read<&E::GetID>);
            r.Get("ClientLeft", &S::GetClientLeft);
            r.Get("ClientTop", &S::GetClientTop);
            r.GetSet("ClientWidth", &S::GetClientWidth, &S::SetClientWidth);
            r.GetSet("ClientHeight", &S::GetClientHeight, &S::SetClientHeight);
            // State, frame and title.
            r.GetSet("IsVisible", &S::Read<&E::IsVisible>, &S::Write<&E::SetVisible>);
            r.GetSet("Name",
                     &S::Read<&E::GetName, &UnicodeToStdString>,
                     &S::Write<&E::SetName, &StdStringToUnicode>);
            // The engine holds the frame width unsigned; script reads and writes it as an int
            // through Converted.
            r.GetSet("FrameWidth",
                     &S::Read<&E::GetFramePixelWidth, &Converted<int, unsigned int>>,
                     &S::Write<&E::SetFramePixelWidth, &Converted<unsigned int, int>>);
            r.GetSet("RoundQuality", &S::GetRoundQuality, &S::SetRoundQuality);
            r.GetSet("IsAutoHide", &S::Read<&E::IsAutoHide>, &S::Write<&E::SetAutoHide>);
            r.GetSet("Title",
                     &S::Read<&E::GetTitle, &UnicodeToStdString>,
                     &S::Write<&E::SetTitle, &StdStringToUnicode>);
            r.GetSet("TitleTextStyle", &S::GetTitleTextStyle, &S::SetTitleTextStyle);
        });
}

VXBubble::~VXBubble() = default;

void VXBubble::ReleaseQZBubble()
{
    // The cached title style goes with the engine bubble; a later read gives null, as
    // GetTitleTextStyle checks the bubble first.
    m_titleStyle.reset();
    m_bubble.Reset(nullptr);
}

boost::shared_ptr<VXPoint3D> VXBubble::GetPointer() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    if (!bubble)
        return nullptr;
    // A new point is made from the position at each read, so changing the returned point leaves
    // the pointer where it is until SetPointer gets the point.
    const QZR::QZVector3d v = bubble->GetPointerPositionOnEarth();
    return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(v.x, v.y, v.z));
}

void VXBubble::SetPointer(const boost::shared_ptr<VXPoint3D>& point)
{
    QZR::QZBubble* bubble = m_bubble.Get();
    if (!bubble || !point)
        return;
    const PLTX::PltxPoint3D& p = point->GetValue();
    bubble->SetPointerPositionOnEarth(QZR::QZVector3d(p.x, p.y, p.z));
}

int VXBubble::GetLeft() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetBubbleRect().left : 0;
}

int VXBubble::GetTop() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetBubbleRect().top : 0;
}

int VXBubble::GetWidth() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetBubbleRect().Width() : 0;
}

void VXBubble::SetWidth(int width)
{
    if (QZR::QZBubble* bubble = m_bubble.Get())
    {
        const PLTX::PltxRect rect = bubble->GetBubbleRect();
        // The height is resent as read back but as a magnitude: a rect at 10, 20 whose Height()
        // reads -50, given width 300, becomes 10, 20, 300, 50.
        bubble->SetBubbleRect(rect.left, rect.top, width, Magnitude(rect.Height()));
    }
}

int VXBubble::GetHeight() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetBubbleRect().Height() : 0;
}

void VXBubble::SetHeight(int height)
{
    if (QZR::QZBubble* bubble = m_bubble.Get())
    {
        const PLTX::PltxRect rect = bubble->GetBubbleRect();
        // Mirrors SetWidth: the width is resent as a magnitude, the place and the new height as
        // given.
        bubble->SetBubbleRect(rect.left, rect.top, Magnitude(rect.Width()), height);
    }
}

int VXBubble::GetClientLeft() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetClientRect().left : 0;
}

int VXBubble::GetClientTop() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetClientRect().top : 0;
}

int VXBubble::GetClientWidth() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetClientRect().Width() : 0;
}

void VXBubble::SetClientWidth(int width)
{
    if (QZR::QZBubble* bubble = m_bubble.Get())
        bubble->SetClientSize(width, Magnitude(bubble->GetClientRect().Height()));
}

int VXBubble::GetClientHeight() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    return bubble ? bubble->GetClientRect().Height() : 0;
}

void VXBubble::SetClientHeight(int height)
{
    if (QZR::QZBubble* bubble = m_bubble.Get())
        bubble->SetClientSize(Magnitude(bubble->GetClientRect().Width()), height);
}

int VXBubble::GetRoundQuality() const
{
    const QZR::QZBubble* bubble = m_bubble.Get();
    if (!bubble)
        return 0;
    int shape = 0;
    int quality = 0;
    // The shape is read but dropped; only the quality is given.
    bubble->GetBubbleBodyOptions(shape, quality);
    return quality;
}

void VXBubble::SetRoundQuality(int quality)
{
    if (QZR::QZBubble* bubble = m_bubble.Get())
        bubble->SetBubbleBodyOptions(0, quality);
}

boost::shared_ptr<VXTextStyle> VXBubble::GetTitleTextStyle()
{
    QZR::QZBubble* bubble = m_bubble.Get();
    if (!bubble)
        return nullptr;
    // Made once while the bubble is held, so every read of TitleTextStyle gives the same object.
    if (!m_titleStyle)
    {
        m_titleStyle = boost::make_shared<VXTextStyle>();
        m_titleStyle->SetQZTextStyle(bubble->GetTextStyle());
    }
    return m_titleStyle;
}

void VXBubble::SetTitleTextStyle(const boost::shared_ptr<VXTextStyle>& style)
{
    QZR::QZBubble* bubble = m_bubble.Get();
    if (!bubble || !style)
        return;
    // Once the engine has the style, the script object is pointed at the engine bubble's own text
    // style and kept as the cached one, so later reads give this object.
    bubble->SetTextStyle(style->GetQZTextStyle());
    style->SetQZTextStyle(bubble->GetTextStyle());
    m_titleStyle = style;
}

/*
 * Script wrappers for 3D text. VXGeoText3D drives an engine QZGeoText3D whose sub-texts are its
 * parts. VXTextPart3D is a detached value, a QZSubText3D plus an anchor point of its own, that
 * carries a part into and out of the engine. AddPart, InsertPart and SetPart hand the engine the
 * part's anchor value and sub-text without keeping the part object. GetPart builds a fresh part
 * from the engine's data, so edits to a returned part reach the text only when it is written back.
 * The text style is served through m_textStyleView, which SetQZGeometry repoints whenever the
 * engine text changes.
 */
#include "Geometry3D/VXGeoText3D.h"

#include "Conversions.h"
#include "Geometry/VXPoint3D.h"
#include "Styles/VXTextStyle.h"

#include <KoGeometry3D/QZGeoText3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

VXGeoText3D::VXGeoText3D()
{
    using S = VXGeoText3D;
    using E = QZR::QZGeoText3D;
    // "PartCount" reads GetSubCount through the Read adapter; every other name binds to a member
    // defined below.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("PartCount", &S::Read<&E::GetSubCount>);
            r.Get("Text", &S::GetText);
            r.GetSet("TextStyle", &S::GetTextStyle, &S::SetTextStyle);
            r.Method("AddPart", &S::AddPart);
            r.Method("GetPart", &S::GetPart);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("InsertPart", &S::InsertPart);
            r.Method("RemovePart", &S::RemovePart);
            r.Method("SetPart", &S::SetPart);
        });
    // This call dispatches to VXGeoText3D::SetQZGeometry, because the object is already a
    // VXGeoText3D here, so the style view is pointed at the new text's style from the start.
    SetQZGeometry(new QZR::QZGeoText3D());
}

VXGeoText3D::~VXGeoText3D() = default;

std::string VXGeoText3D::GetText() const
{
    const QZR::QZGeoText3D* text = GetEngine();
    if (!text)
        return std::string();
    // The strings of all sub-texts are joined in index order with no separator, then converted
    // once at the end. For example, parts "AB" and "C" give "ABC".
    PLTX::PltxUnicodeString joined;
    for (int i = 0; i < text->GetSubCount(); ++i)
        joined += text->GetSub(i)->GetText();
    return UnicodeToStdString(joined);
}

boost::shared_ptr<VXTextStyle> VXGeoText3D::GetTextStyle()
{
    QZR::QZGeoText3D* text = GetEngine();
    // The cache receives the engine style, or null when there is no engine text, together with
    // this wrapper as the holder.
    return m_textStyleView.Get(text ? text->GetTextStyle() : nullptr, Self());
}

void VXGeoText3D::SetTextStyle(const boost::shared_ptr<VXTextStyle>& style)
{
    QZR::QZGeoText3D* text = GetEngine();
    if (!text)
        return;
    // Take receives the given style, the text's current style and a setter. The setter captures
    // the raw engine pointer, so it writes the settings into this engine text only.
    m_textStyleView.Take(
        style,
        text->GetTextStyle(),
        [text](const QZR::QZTextStyle& settings) { text->SetTextStyle(settings); },
        Self());
}

int VXGeoText3D::AddPart(const boost::shared_ptr<VXTextPart3D>& part)
{
    QZR::QZGeoText3D* text = GetEngine();
    if (!text || !part)
        return 0;
    // The anchor is dereferenced without a check. VXTextPart3D creates its anchor in its
    // constructor and never replaces it, so it is never null. A refusal is logged at level 300 and
    // reported as 0, not false.
    if (!text->AddSub(part->GetAnchorPoint()->GetValue(), part->GetSubText()))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AddPart: the engine refused the text part"));
        return 0;
    }
    return 1;
}

boost::shared_ptr<VXTextPart3D> VXGeoText3D::GetPart(int index) const
{
    const QZR::QZGeoText3D* text = GetEngine();
    const QZR::QZSubText3D* sub = text ? text->GetSub(index) : nullptr;
    if (!sub)
        return {};
    auto part = boost::make_shared<VXTextPart3D>();
    // GetSub has found this index, so the anchor is read at the same index. Each call returns a
    // new part and a new point object.
    part->SetSubText(*sub);
    part->SetAnchorPoint(boost::make_shared<VXPoint3D>(text->GetSubAnchor(index)));
    return part;
}

int VXGeoText3D::IndexOf(const boost::shared_ptr<VXTextPart3D>& part) const
{
    const QZR::QZGeoText3D* text = GetEngine();
    if (!text || !part)
        return -1;
    // Only the strings are compared, so anchor and rotation are ignored and the first match wins.
    // For example, parts "A", "B", "A" give 0 for a part reading "A".
    const QZR::QZSubText3D wanted = part->GetSubText();
    for (int i = 0; i < text->GetSubCount(); ++i)
    {
        if (text->GetSub(i)->GetText() == wanted.GetText())
            return i;
    }
    return -1;
}

bool VXGeoText3D::InsertPart(int index, const boost::shared_ptr<VXTextPart3D>& part)
{
    QZR::QZGeoText3D* text = GetEngine();
    // A null text or null part returns false before the engine is called; the range check on the
    // index is left to InsertSub.
    return text && part &&
           text->InsertSub(index, part->GetAnchorPoint()->GetValue(), part->GetSubText());
}

bool VXGeoText3D::RemovePart(int index)
{
    QZR::QZGeoText3D* text = GetEngine();
    // Whether the index is in range is decided by DelSub.
    return text && text->DelSub(index);
}

bool VXGeoText3D::SetPart(int index, const boost::shared_ptr<VXTextPart3D>& part)
{
    QZR::QZGeoText3D* text = GetEngine();
    // As in InsertPart, null input gives false, and the engine decides whether the index is
    // accepted.
    return text && part &&
           text->SetSub(index, part->GetAnchorPoint()->GetValue(), part->GetSubText());
}

bool VXGeoText3D::IsEmpty() const
{
    const QZR::QZGeoText3D* text = GetEngine();
    // Without an engine text this returns false, not true, because the text must exist before its
    // count is tested. A new text has 0 parts, so it reports true.
    return text && text->GetSubCount() < 1;
}

bool VXGeoText3D::SetQZGeometry(QZR::QZGeometry* geometry)
{
    // The style view is repointed only after the base has accepted the geometry, so a refused
    // geometry leaves the view on its old style. A geometry that is not a QZGeoText3D points the
    // view at null.
    if (!VXGeometry3D::SetQZGeometry(geometry))
        return false;
    QZR::QZGeoText3D* text = GetEngine();
    m_textStyleView.Repoint(text ? text->GetTextStyle() : nullptr);
    return true;
}

// The anchor is made once here and never reassigned, since SetAnchorPoint copies coordinates into
// it. This is what lets "AnchorPoint" hand out a live handle and lets VXGeoText3D dereference it
// unchecked.
VXTextPart3D::VXTextPart3D() : m_anchor(boost::make_shared<VXPoint3D>())
{
    using S = VXTextPart3D;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Rotation", &S::GetRotation, &S::SetRotation);
            r.GetSet("Text", &S::GetText, &S::SetText);
            r.GetSet("AnchorPoint", &S::GetAnchorPoint, &S::SetAnchorPoint);
            r.GetSet("X", &S::GetX, &S::SetX);
            r.GetSet("Y", &S::GetY, &S::SetY);
            r.GetSet("Z", &S::GetZ, &S::SetZ);
            r.Method("Clone", &S::Clone);
            r.Method("Offset", &S::Offset);
        });
}

VXTextPart3D::~VXTextPart3D() = default;

double VXTextPart3D::GetRotation() const
{
    return m_sub.GetAngle();
}

void VXTextPart3D::SetRotation(double angle)
{
    m_sub.SetAngle(angle);
}

std::string VXTextPart3D::GetText() const
{
    return UnicodeToStdString(m_sub.GetText());
}

void VXTextPart3D::SetText(const std::string& text)
{
    m_sub.SetText(StdStringToUnicode(text));
}

boost::shared_ptr<VXPoint3D> VXTextPart3D::GetAnchorPoint() const
{
    return m_anchor;
}

void VXTextPart3D::SetAnchorPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    // Coordinates are copied rather than the pointer replaced, so handles already taken from
    // "AnchorPoint" keep following this part.
    if (point)
        m_anchor->SetValue(point->GetValue());
}

double VXTextPart3D::GetX() const
{
    return m_anchor->GetX();
}

void VXTextPart3D::SetX(double x)
{
    m_anchor->SetX(x);
}

double VXTextPart3D::GetY() const
{
    return m_anchor->GetY();
}

void VXTextPart3D::SetY(double y)
{
    m_anchor->SetY(y);
}

double VXTextPart3D::GetZ() const
{
    return m_anchor->GetZ();
}

void VXTextPart3D::SetZ(double z)
{
    m_anchor->SetZ(z);
}

boost::shared_ptr<VXTextPart3D> VXTextPart3D::Clone() const
{
    auto copy = boost::make_shared<VXTextPart3D>();
    // Clone gives the copy its own anchor object at the same coordinates, so moving one part does
    // not move the other.
    copy->m_sub = m_sub;
    copy->m_anchor->SetValue(m_anchor->GetValue());
    return copy;
}

void VXTextPart3D::Offset(double dx, double dy, double dz)
{
    // The anchor is read, shifted and written back as a whole point. For example, (1, 2, 3) offset
    // by (1, 0, -1) becomes (2, 2, 2).
    const PLTX::PltxPoint3D p = m_anchor->GetValue();
    m_anchor->SetValue(PLTX::PltxPoint3D(p.x + dx, p.y + dy, p.z + dz));
}

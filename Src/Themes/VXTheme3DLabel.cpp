/*
 * Wraps an engine label thematic map. The expression and numeric precision are passed straight to
 * the engine map, with conversion between std::string and the engine's Unicode strings. The
 * uniform style object is a view over the engine's label text style, made once in the constructor.
 */
#include "Themes/VXTheme3DLabel.h"

#include "Conversions.h"
#include "Styles/VXTextStyle.h"

#include <KoTheme3DBase/QZTheme3DLabel.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

VXTheme3DLabel::VXTheme3DLabel() : VXTheme3D(new QZR::QZTheme3DLabel())
{
    using S = VXTheme3DLabel;
    using E = QZR::QZTheme3DLabel;
    registerClassMembers<S>(
        [](auto& r)
        {
            // The read converts the engine's Unicode expression with UnicodeToStdString.
            r.GetSet("LabelExpression",
                     &S::Read<&E::GetExpression, &UnicodeToStdString>,
                     &S::SetLabelExpression);
            r.GetSet("UniformStyle", &S::GetUniformStyle, &S::SetUniformStyle);
            r.GetSet("NumericPrecision", &S::GetNumericPrecision, &S::SetNumericPrecision);
        });
    QZR::QZTheme3DLabel* theme = GetQZTheme3DLabel();
    m_uniformStyle = boost::make_shared<VXTextStyle>();
    m_uniformStyle->SetQZTextStyle(theme ? theme->GetTextStyle() : nullptr);
    // Each new map is explicitly given an empty expression.
    SetLabelExpression(std::string());
}

VXTheme3DLabel::~VXTheme3DLabel() = default;

QZR::QZTheme3DLabel* VXTheme3DLabel::GetQZTheme3DLabel() const
{
    return dynamic_cast<QZR::QZTheme3DLabel*>(GetQZTheme3D());
}

void VXTheme3DLabel::SetLabelExpression(const std::string& expression)
{
    if (QZR::QZTheme3DLabel* theme = GetQZTheme3DLabel())
        theme->SetExpression(StdStringToUnicode(expression));
}

boost::shared_ptr<VXTextStyle> VXTheme3DLabel::GetUniformStyle() const
{
    return m_uniformStyle;
}

void VXTheme3DLabel::SetUniformStyle(const boost::shared_ptr<VXTextStyle>& style)
{
    const QZR::QZTextStyle* given = style ? style->GetQZTextStyle() : nullptr;
    QZR::QZTextStyle* target = m_uniformStyle->GetQZTextStyle();
    // A missing input style and a missing engine style are logged with the same message.
    if (!given || !target)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("UniformStyle: no text style given"));
        return;
    }
    *target = *given;
}

int VXTheme3DLabel::GetNumericPrecision() const
{
    const QZR::QZTheme3DLabel* theme = GetQZTheme3DLabel();
    // The engine keeps precision as a format string parsed in base 10, so "2" reads as 2.
    return theme ? theme->GetNumFormat().ToInt(10) : 0;
}

void VXTheme3DLabel::SetNumericPrecision(int precision)
{
    if (QZR::QZTheme3DLabel* theme = GetQZTheme3DLabel())
    {
        PLTX::PltxUnicodeString format;
        // A precision of 3 is stored as the string "3".
        format.Format("%d", precision);
        theme->SetNumFormat(format);
    }
}

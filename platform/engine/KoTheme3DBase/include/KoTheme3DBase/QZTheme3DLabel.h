#pragma once

#include <KoScene/QZTheme3D.h>
#include <KoToolkit/QZTextStyle.h>

namespace QZR
{
/// A label thematic map: the text of its expression at each object, in one text style, with
/// numbers written as the number format says.
class QZTheme3DLabel : public QZTheme3D
{
public:
    QZTheme3DLabel();
    ~QZTheme3DLabel() override;

    int GetType() const override { return Theme3DLabel; }
    QZTheme3D* Clone() const override { return new QZTheme3DLabel(*this); }
    PLTX::PltxUnicodeString ToXML(int version,
                                  const PLTX::PltxUnicodeString& options) const override;
    bool FromXML(const PLTX::PltxUnicodeString& xml,
                 int version,
                 const PLTX::PltxUnicodeString& options) override;

    /// The labels' text style; it lives as long as the map.
    virtual QZTextStyle* GetTextStyle() { return &m_textStyle; }
    /// The number format: the count of decimals as decimal text.
    const PLTX::PltxUnicodeString& GetNumFormat() const { return m_numFormat; }
    void SetNumFormat(const PLTX::PltxUnicodeString& format) { m_numFormat = format; }

private:
    QZTextStyle m_textStyle;
    PLTX::PltxUnicodeString m_numFormat;
};

} // namespace QZR

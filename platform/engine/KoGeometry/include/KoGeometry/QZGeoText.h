#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry/QZGeometry.h>
#include <KoToolkit/QZTextStyle.h>

namespace QZR
{
/// The engine's plane text (type 7): a text placed at an anchor point with its own text style.
///
/// The text box starts at the anchor (its lower-left corner) and is as high as the style's
/// height and as wide as the style's width (the height where the width is 0) per character, at
/// least one. Resizing and inflating set the anchor and the style's sizes from the new box, so a
/// flipped rectangle leaves negative sizes in the style; other edits move the anchor only.
class QZGeoText : public QZGeometry
{
public:
    static constexpr int kType = 7;

    QZGeoText();
    QZGeoText(const QZGeoText& other);
    QZGeoText& operator=(const QZGeoText& other);
    ~QZGeoText() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoText(*this); }

    const PLTX::PltxUnicodeString& GetText() const { return m_text; }
    void SetText(const PLTX::PltxUnicodeString& text);
    const PLTX::PltxPoint2D& GetAnchor() const { return m_anchor; }
    void SetAnchor(const PLTX::PltxPoint2D& anchor);
    /// The text's own style; the text keeps it.
    QZTextStyle* GetTextStyle() { return &m_style; }

    bool IsValid() const override;
    bool Resize(const PLTX::PltxRect2D& rect) override;
    /// Grows the text box as a resize into the inflated bounds does.
    bool Inflate(double dx, double dy) override;
    void Clear() override;
    void MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map) override;

protected:
    PLTX::PltxRect2D ComputeBounds() const override;

private:
    int CharacterCount() const;

    PLTX::PltxUnicodeString m_text;
    PLTX::PltxPoint2D m_anchor;
    QZTextStyle m_style;
};

} // namespace QZR

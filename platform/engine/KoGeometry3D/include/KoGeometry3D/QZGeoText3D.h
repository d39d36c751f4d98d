#pragma once

#include <KoGeometry3D/QZGeometry3D.h>
#include <KoGeometry3D/QZSubText3D.h>
#include <KoToolkit/QZTextStyle.h>
#include <vector>

namespace QZR
{
/// The engine's 3D text (type 107): parts, each a sub-text placed at its own anchor point, in
/// order, drawn with one text style that the text keeps for its whole life (`SetTextStyle`
/// copies into it). Parts are copied in and out; a part whose anchor has a NaN coordinate is
/// refused. Its defining points are the anchors; it is valid with at least one part.
class QZGeoText3D : public QZGeometry3D
{
public:
    static constexpr int kType = 107;

    QZGeoText3D();
    QZGeoText3D(const QZGeoText3D& other);
    QZGeoText3D& operator=(const QZGeoText3D& other);
    ~QZGeoText3D() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoText3D(*this); }

    /// Number of parts.
    int GetSubCount() const { return static_cast<int>(m_parts.size()); }
    /// The sub-text of the part at the index; null out of range.
    const QZSubText3D* GetSub(int index) const;
    /// The anchor of the part at the index; (0, 0, 0) out of range.
    PLTX::PltxPoint3D GetSubAnchor(int index) const;
    /// Appends a part; false for a refused anchor.
    bool AddSub(const PLTX::PltxPoint3D& anchor, const QZSubText3D& sub);
    /// Puts a part before the index (0 to the part count); false out of range or for a refused
    /// anchor.
    bool InsertSub(int index, const PLTX::PltxPoint3D& anchor, const QZSubText3D& sub);
    /// Replaces the part at the index; false out of range or for a refused anchor.
    bool SetSub(int index, const PLTX::PltxPoint3D& anchor, const QZSubText3D& sub);
    /// Removes the part at the index; false out of range.
    bool DelSub(int index);

    /// The text's own text style.
    QZTextStyle* GetTextStyle() { return &m_textStyle; }
    /// Copies the settings of `style` into the text's own text style.
    void SetTextStyle(const QZTextStyle& style) { m_textStyle = style; }

    bool IsValid() const override { return !m_parts.empty(); }
    /// Removes every part.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

private:
    struct Part
    {
        PLTX::PltxPoint3D anchor;
        QZSubText3D sub;
    };

    std::vector<Part> m_parts;
    QZTextStyle m_textStyle;
};

} // namespace QZR

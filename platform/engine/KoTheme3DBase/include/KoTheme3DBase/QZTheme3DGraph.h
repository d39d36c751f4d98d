#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxRect2D.h>
#include <KoScene/QZTheme3D.h>
#include <KoTheme3DBase/QZ3DGraphItem.h>
#include <KoToolkit/QZTextStyle.h>
#include <memory>
#include <vector>

namespace QZR
{
/// A graph thematic map: a chart per object with one series per item. Item records keep their
/// address while they are in the map; a removed record is deleted. Calls with an index outside
/// give false, null or nothing.
class QZTheme3DGraph : public QZTheme3D
{
public:
    QZTheme3DGraph();
    QZTheme3DGraph(const QZTheme3DGraph& other);
    QZTheme3DGraph& operator=(const QZTheme3DGraph& other);
    ~QZTheme3DGraph() override;

    int GetType() const override { return Theme3DGraph; }
    QZTheme3D* Clone() const override { return new QZTheme3DGraph(*this); }
    PLTX::PltxUnicodeString ToXML(int version,
                                  const PLTX::PltxUnicodeString& options) const override;
    bool FromXML(const PLTX::PltxUnicodeString& xml,
                 int version,
                 const PLTX::PltxUnicodeString& options) override;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    /// The record at the index, to read and write; null outside.
    QZ3DGraphItem* GetItem(int index) const;
    /// Appends a series fed by the expression; its index, or -1 when a series of that
    /// expression exists already.
    int Add(const PLTX::PltxUnicodeString& expression);
    /// Appends a series fed by the memory values under the field name; its index, or -1 as Add.
    int AddArrayField(const PLTX::PltxUnicodeString& field, const PLTX::PltxArray<double>& values);
    bool SetStyleAt(int index, const QZStyle& style);
    /// Deletes the record at the index.
    bool RemoveAt(int index);
    /// Swaps the records at the two indexes.
    bool ExchangeItem(int first, int second);
    void RemoveAll();

    double GetBarWidth() const { return m_barWidth; }
    void SetBarWidth(double width) { m_barWidth = width; }
    double GetMinSumSize() const { return m_minSumSize; }
    void SetMinSumSize(double size) { m_minSumSize = size; }
    double GetMaxSumSize() const { return m_maxSumSize; }
    void SetMaxSumSize(double size) { m_maxSumSize = size; }
    int GetGraphType() const { return m_graphType; }
    void SetGraphType(int type) { m_graphType = type; }
    bool IsShowItemText() const { return m_showItemText; }
    void SetShowItemText(bool show) { m_showItemText = show; }
    int GetItemTextFormat() const { return m_itemTextFormat; }
    void SetItemTextFormat(int format) { m_itemTextFormat = format; }
    /// The text style of the series' labels; it lives as long as the map.
    QZTextStyle* GetItemTextStyle() { return &m_itemTextStyle; }
    void SetItemTextStyle(const QZTextStyle& style) { m_itemTextStyle = style; }
    /// Start angle of pie charts, in degrees.
    double GetStartAngle() const { return m_startAngle; }
    void SetStartAngle(double angle) { m_startAngle = angle; }
    /// The memory keys: object identifiers, each joined to the memory value at its position.
    const PLTX::PltxArray<int>& GetJoinArrayField() const { return m_joinKeys; }
    void SetJoinArrayField(PLTX::PltxArray<int> keys) { m_joinKeys = std::move(keys); }

    /// Records the extremes of the series over the area (at most `count` objects); false for
    /// an empty area.
    bool CalExtremumvValue(
        double minimum, double maximum, const PLTX::PltxRect2D& area, int count, bool refresh);
    double GetMinValue() const { return m_minValue; }
    double GetMaxValue() const { return m_maxValue; }

private:
    void CopyFrom(const QZTheme3DGraph& other);
    int Append(std::unique_ptr<QZ3DGraphItem> item);

    std::vector<std::unique_ptr<QZ3DGraphItem>> m_items;
    double m_barWidth = 10.0;
    double m_minSumSize = 0.0;
    double m_maxSumSize = 100.0;
    int m_graphType = 0;
    bool m_showItemText = false;
    int m_itemTextFormat = 0;
    QZTextStyle m_itemTextStyle;
    double m_startAngle = 0.0;
    PLTX::PltxArray<int> m_joinKeys;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
};

} // namespace QZR

#pragma once

#include <KoScene/QZTheme3D.h>
#include <KoTheme3DBase/QZEntryBlocks.h>
#include <KoTheme3DBase/QZTheme3DItem.h>
#include <deque>
#include <vector>

namespace QZR
{
/// A range thematic map: ascending breakpoints and item records. Record 0 stands for values
/// below the first breakpoint and record i+1 for the range from breakpoint i to breakpoint i+1.
/// Calls with an index outside give false, 0, "", null or nothing.
class QZTheme3DRange : public QZTheme3D
{
public:
    QZTheme3DRange();
    QZTheme3DRange(const QZTheme3DRange& other);
    QZTheme3DRange& operator=(const QZTheme3DRange& other);
    ~QZTheme3DRange() override;

    int GetType() const override { return Theme3DRange; }
    QZTheme3D* Clone() const override { return new QZTheme3DRange(*this); }
    PLTX::PltxUnicodeString ToXML(int version,
                                  const PLTX::PltxUnicodeString& options) const override;
    bool FromXML(const PLTX::PltxUnicodeString& xml,
                 int version,
                 const PLTX::PltxUnicodeString& options) override;

    /// Number of breakpoints.
    virtual int GetValueCount() const { return static_cast<int>(m_values.size()); }
    /// The breakpoint at the index; 0 outside.
    double GetValueAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_values.size())
                   ? m_values[static_cast<std::size_t>(index)]
                   : 0.0;
    }
    bool SetValueAt(int index, double value);
    /// Position of the first of the ranges 0 to `ranges` - 1 (range i runs from breakpoint i to
    /// breakpoint i + 1) with start <= value < end; -1 when none. Only ranges between two
    /// breakpoints are looked at.
    int FindRange(double value, int ranges) const;
    /// Number of item records.
    int GetCount() const { return static_cast<int>(m_items.size()); }
    /// Appends the breakpoint; the record goes in before the last record, which stays last.
    bool Add(double value, const QZTheme3DItem& item);
    /// Appends the breakpoint and the record, each at the end.
    bool Append(double value, const QZTheme3DItem& item);
    /// Puts the breakpoint and the record at the index (0 to the count of each); false outside.
    bool InsertAt(int index, double value, const QZTheme3DItem& item);
    /// The record at the index, to read and write; null outside.
    QZTheme3DItem* GetAt(int index);
    bool SetAt(int index, const QZTheme3DItem& item);
    bool IsVisibleAt(int index) const;
    bool SetVisibleAt(int index, bool visible);
    PLTX::PltxUnicodeString GetCaptionAt(int index) const;
    bool SetCaptionAt(int index, const PLTX::PltxUnicodeString& caption);
    const QZStyle* GetStyleAt(int index) const;
    bool SetStyleAt(int index, const QZStyle& style);
    /// Removes every breakpoint and record.
    void RemoveAll();

    /// How the breakpoints are placed (QZClass3DType).
    int GetClassType() const { return m_classType; }
    void SetClassType(int type) { m_classType = type; }

private:
    std::vector<double> m_values;
    // The records, each staying where it was made: adding one moves no other.
    QZEntryBlocks<QZTheme3DItem> m_records;
    // The records in order; a deque of pointers holds no single large block in a big map.
    std::deque<QZTheme3DItem*> m_items;
    int m_classType = Class3DCustom;
};

} // namespace QZR

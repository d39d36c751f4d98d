#pragma once

#include <KoScene/QZTheme3D.h>
#include <KoTheme3DBase/QZEntryBlocks.h>
#include <KoTheme3DBase/QZTheme3DItem.h>
#include <KoTheme3DBase/QZValueIndex.h>
#include <deque>

namespace QZR
{
/// A unique-value thematic map: one item per listed value of the expression; objects of other
/// values are drawn with the default style. Indexes run from 0 to GetCount()-1; calls with an
/// index outside give false, "", null or nothing.
class QZTheme3DUnique : public QZTheme3D
{
public:
    QZTheme3DUnique();
    QZTheme3DUnique(const QZTheme3DUnique& other);
    QZTheme3DUnique& operator=(const QZTheme3DUnique& other);
    ~QZTheme3DUnique() override;

    int GetType() const override { return Theme3DUnique; }
    QZTheme3D* Clone() const override { return new QZTheme3DUnique(*this); }
    PLTX::PltxUnicodeString ToXML(int version,
                                  const PLTX::PltxUnicodeString& options) const override;
    bool FromXML(const PLTX::PltxUnicodeString& xml,
                 int version,
                 const PLTX::PltxUnicodeString& options) override;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    /// True when an item stands for the value.
    bool IsExist(const PLTX::PltxUnicodeString& value) const;
    /// Appends an item for the value; false when the value has one already.
    bool Add(const PLTX::PltxUnicodeString& value, const QZTheme3DItem& item);
    /// Puts an item for the value at the index (0 to GetCount()); false when the value has one
    /// already or the index is outside.
    bool InsertItem(int index, const PLTX::PltxUnicodeString& value, const QZTheme3DItem& item);
    /// The record at the index, to read and write; null outside.
    QZTheme3DItem* GetAt(int index);

    PLTX::PltxUnicodeString GetValueAt(int index) const;
    /// False outside or when another item stands for the value.
    bool SetValueAt(int index, const PLTX::PltxUnicodeString& value);
    bool IsVisibleAt(int index) const;
    bool SetVisibleAt(int index, bool visible);
    PLTX::PltxUnicodeString GetCaptionAt(int index) const;
    bool SetCaptionAt(int index, const PLTX::PltxUnicodeString& caption);
    const QZStyle* GetStyleAt(int index) const;
    bool SetStyleAt(int index, const QZStyle& style);

    /// The style of objects whose value has no item; it lives as long as the map.
    QZStyle* GetDefaultStyle() { return &m_defaultStyle; }
    bool GetDefaultModellingStyleEnabled() const { return m_defaultModellingStyle; }
    void SetDefaultModellingStyleEnabled(bool enabled) { m_defaultModellingStyle = enabled; }

private:
    struct Entry
    {
        Entry(const PLTX::PltxUnicodeString& value, const QZTheme3DItem& record)
            : m_value(value), m_record(record)
        {
        }

        PLTX::PltxUnicodeString m_value;
        QZTheme3DItem m_record;
    };

    // The items, each staying where it was made, so that the index can point at it.
    QZEntryBlocks<Entry> m_entries;
    // The items in order; a deque of pointers holds no single large block in a big map.
    std::deque<Entry*> m_items;
    // The items by value, for finding one without a walk.
    QZValueIndex<Entry> m_values;
    QZStyle m_defaultStyle;
    bool m_defaultModellingStyle = false;
};

} // namespace QZR

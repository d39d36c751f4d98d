#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/QZObject.h>
#include <KoToolkit/QZStyle.h>
#include <KoToolkit/QZTextStyle.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace QZR
{
class QZLayer3D;

/// The selected objects of one layer, by identifier in the order they were selected, and the
/// styles selected objects are drawn with. Only objects the layer holds can be selected. The
/// layer owns its selection.
class QZSelection3D : public QZObject, public QZInstanceCounter<QZSelection3D>
{
public:
    explicit QZSelection3D(QZLayer3D* layer);
    ~QZSelection3D() override;
    QZSelection3D(const QZSelection3D&) = delete;
    QZSelection3D& operator=(const QZSelection3D&) = delete;

    int GetSize() const { return static_cast<int>(m_ids.size()); }
    bool IsEmpty() const { return m_ids.empty(); }
    /// The identifier at the position; 0 out of range.
    uint32_t GetAt(int index) const;
    /// Selects the identifier (again at the end when it was selected); its position. -1, with
    /// nothing changed, for an identifier of no object the layer holds.
    int Add(uint32_t id);
    /// Selects each identifier in order as Add does; the number selected (those the layer
    /// holds, repeats counted). Takes time in proportion to the identifiers given, and to the
    /// selection's size only when one of them was selected already.
    int Append(const PLTX::PltxArray<unsigned int>& ids);
    /// Position of the identifier searching from `start`; -1 when absent.
    int FindID(uint32_t id, int start) const;
    /// Removes `count` positions from `index` (as many as there are); out of range nothing.
    void RemoveAt(int index, int count);
    void RemoveAll();

    QZLayer3D* GetLayer3D() const { return m_layer; }
    QZStyle& GetStyle3D() { return m_style; }
    /// Copies the style.
    void SetStyle3D(const QZStyle& style) { m_style = style; }
    QZTextStyle& GetTextStyle() { return m_textStyle; }
    /// Copies the text style.
    void SetTextStyle(const QZTextStyle& style) { m_textStyle = style; }

private:
    /// Moves the identifiers, in order, to the end of the selection, each where its last
    /// occurrence puts it.
    void Select(const std::vector<uint32_t>& ids);

    QZLayer3D* m_layer;
    std::vector<uint32_t> m_ids;
    /// Each identifier of m_ids once, with the number of the Select call that placed it last,
    /// to tell at once whether an identifier is selected and whether this call placed it.
    std::unordered_map<uint32_t, uint64_t> m_selected;
    uint64_t m_selectCalls = 0;
    QZStyle m_style;
    QZTextStyle m_textStyle;
};

} // namespace QZR

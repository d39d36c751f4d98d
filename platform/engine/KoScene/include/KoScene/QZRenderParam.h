#pragma once

#include <KoBase/QZObject.h>
#include <memory>

namespace QZR
{
class QZGlobalGrid;
class QZStyle;

/// The render parameters of a scene, among them the style record the scene draws its own
/// markers with. The scene makes them and deletes them with itself.
class QZRenderParam : public QZObject, public QZInstanceCounter<QZRenderParam>
{
public:
    QZRenderParam();
    ~QZRenderParam() override;

    /// The style record of the parameters; never null.
    QZStyle* GetStyle() const { return m_style.get(); }
    /// The grid the globe and its terrain are drawn on; never null.
    QZGlobalGrid* GetGlobalGrid() const { return m_globalGrid.get(); }

private:
    std::unique_ptr<QZStyle> m_style;
    std::unique_ptr<QZGlobalGrid> m_globalGrid;
};

} // namespace QZR

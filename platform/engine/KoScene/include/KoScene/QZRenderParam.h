#pragma once

#include <KoBase/QZObject.h>
#include <memory>

namespace QZR
{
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

private:
    std::unique_ptr<QZStyle> m_style;
};

} // namespace QZR

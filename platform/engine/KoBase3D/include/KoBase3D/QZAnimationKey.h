#pragma once

#include <KoBase3D/QZVector3d.h>

namespace QZR
{
/// One key position of a node animation: where the node stands (translation) at that key.
class QZAnimationKey
{
public:
    QZAnimationKey() = default;
    QZAnimationKey(const QZAnimationKey&) = default;
    QZAnimationKey& operator=(const QZAnimationKey&) = default;
    virtual ~QZAnimationKey() = default;

    const QZVector3d& GetTranslate() const { return m_translate; }
    void SetTranslate(const QZVector3d& translate) { m_translate = translate; }

private:
    QZVector3d m_translate;
};

} // namespace QZR

#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// The 3D layers of a scene, in drawing order. The scene makes the collection and deletes it
/// with itself.
class QZLayer3Ds : public QZObject, public QZInstanceCounter<QZLayer3Ds>
{
public:
    QZLayer3Ds();
    ~QZLayer3Ds() override;
};

} // namespace QZR

#pragma once

#include <KoScene/QZLayer3D.h>

namespace QZR
{
/// The tracking layer every scene holds: temporary 3D geometries the page draws into the scene,
/// stored in no data set. The scene makes it and deletes it with itself.
class QZTrackingLayer3D : public QZLayer3D
{
public:
    QZTrackingLayer3D();
    ~QZTrackingLayer3D() override;
};

} // namespace QZR

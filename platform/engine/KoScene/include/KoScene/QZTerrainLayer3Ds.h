#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// The terrain layers of a scene. The scene makes the collection and deletes it with itself.
class QZTerrainLayer3Ds : public QZObject, public QZInstanceCounter<QZTerrainLayer3Ds>
{
public:
    QZTerrainLayer3Ds();
    ~QZTerrainLayer3Ds() override;
};

} // namespace QZR

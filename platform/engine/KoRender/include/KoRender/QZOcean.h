#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The ocean surface of a scene's globe. The scene makes it and deletes it with itself; visible
/// when made.
class QZOcean : public QZRenderObject, public QZInstanceCounter<QZOcean>
{
public:
    QZOcean();
    ~QZOcean() override;
};

} // namespace QZR

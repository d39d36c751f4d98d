#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The atmosphere drawn around a scene's globe. The scene makes it and deletes it with itself;
/// visible when made.
class QZAtmosphere : public QZRenderObject, public QZInstanceCounter<QZAtmosphere>
{
public:
    QZAtmosphere();
    ~QZAtmosphere() override;
};

} // namespace QZR

#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The bar that shows a scene's loading progress. The scene makes it and deletes it with itself;
/// visible when made.
class QZProgressBar : public QZRenderObject, public QZInstanceCounter<QZProgressBar>
{
public:
    QZProgressBar();
    ~QZProgressBar() override;
};

} // namespace QZR

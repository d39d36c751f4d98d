#pragma once

#include <KoScene/QZLayer3D.h>

namespace QZR
{
/// A layer of volume data (kind 21), drawn from a stack of textures.
class QZLayer3DVolumeFile : public QZLayer3D
{
public:
    /// Kind of volume layers.
    static constexpr int kKind = 21;

    QZLayer3DVolumeFile();
    ~QZLayer3DVolumeFile() override;
};

} // namespace QZR

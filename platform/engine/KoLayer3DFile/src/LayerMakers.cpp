#include <KoLayer3DFile/QZLayer3DFile.h>
#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <KoLayer3DFile/QZLayer3DVolumeFile.h>
#include <KoScene/QZLayer3DManager.h>

namespace QZR
{
namespace
{
template <class Layer> QZLayer3D* MakeLayer(int)
{
    return new Layer();
}

/// Gives the scene's layer manager the kinds of this library when the library is loaded.
struct RegisterLayerMakers
{
    RegisterLayerMakers()
    {
        QZLayer3DManager::RegisterLayer3DMaker(QZLayer3DFile::kKind, &MakeLayer<QZLayer3DFile>);
        QZLayer3DManager::RegisterLayer3DMaker(QZLayer3DOSGBFile::kKind,
                                               &MakeLayer<QZLayer3DOSGBFile>);
        QZLayer3DManager::RegisterLayer3DMaker(QZLayer3DVolumeFile::kKind,
                                               &MakeLayer<QZLayer3DVolumeFile>);
    }
};
const RegisterLayerMakers g_registerLayerMakers;
} // namespace

} // namespace QZR

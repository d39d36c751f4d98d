#include <KoBase/QZCallJournal.h>
#include <KoScene/QZFlyManager.h>
#include <string>

namespace QZR
{
QZFlyManager::QZFlyManager() = default;

QZFlyManager::~QZFlyManager() = default;

void QZFlyManager::SetScene(QZScene3D* scene)
{
    QZCallJournal::Record(std::string("QZFlyManager::SetScene(") + (scene ? "scene" : "null") +
                          ")");
    m_scene = scene;
}

} // namespace QZR

#include "Camera/VXFlyManager.h"

VXFlyManager::VXFlyManager() : m_pQZFlyManager(new QZR::QZFlyManager()) {}

VXFlyManager::~VXFlyManager() = default;

void VXFlyManager::BindScene(QZR::QZScene3D* scene)
{
    if (QZR::QZFlyManager* manager = m_pQZFlyManager.Get())
        manager->SetScene(scene);
}

#include "VXScene.h"

#include <Layers/VXLayer3Ds.h>
#include <Layers/VXTerrainLayers.h>
#include <Settings/PluginSettings.h>
#include <boost/make_shared.hpp>

VXScene::VXScene() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    // Collections.
    registerProperty("TerrainLayers", FB::make_property(this, &VXScene::GetTerrainLayers));
    registerProperty("Layer3Ds", FB::make_property(this, &VXScene::GetLayer3Ds));
}

VXScene::~VXScene() = default;

void VXScene::shutdown()
{
    m_pQZScene3D = nullptr;
    m_pSceneEditorWnd = nullptr;
}

void VXScene::Attach()
{
    if (!m_VXTerrainLayers)
    {
        m_VXTerrainLayers = boost::make_shared<VXTerrainLayers>();
        m_VXTerrainLayers->SetQZScene3D(m_pQZScene3D);
    }
    if (!m_VXLayer3Ds)
    {
        m_VXLayer3Ds = boost::make_shared<VXLayer3Ds>();
        m_VXLayer3Ds->SetQZScene3D(m_pQZScene3D);
    }
}

void VXScene::Detach()
{
    m_pQZScene3D = nullptr;
    m_pSceneEditorWnd = nullptr;
    if (m_VXLayer3Ds)
        m_VXLayer3Ds->SetQZScene3D(nullptr);
    if (m_VXTerrainLayers)
        m_VXTerrainLayers->SetQZScene3D(nullptr);
}

void VXScene::LoadSupportedDataTypes(const PLTX::PltxUnicodeString& path)
{
    PluginSettings::LoadSupportedDataTypes(path);
}

void VXScene::WriteSupportedDataTypes(const PLTX::PltxUnicodeString& path)
{
    PluginSettings::WriteSupportedDataTypes(path);
}

boost::shared_ptr<VXTerrainLayers> VXScene::GetTerrainLayers() const
{
    return m_VXTerrainLayers;
}

boost::shared_ptr<VXLayer3Ds> VXScene::GetLayer3Ds() const
{
    return m_VXLayer3Ds;
}

#pragma once

#include <firebreath/JSAPIAuto.h>
#include <string>

/// One scene a 3D data service publishes, as the page reads it from `VXSceneServicesList`: the
/// scene's name and the service address to give the scene's "Open". Plain stored texts.
class VXSceneServiceInfo : public FB::JSAPIAuto
{
public:
    VXSceneServiceInfo();
    ~VXSceneServiceInfo() override;

    std::string GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    std::string GetServerRootAddress() const { return m_strServerRootAddress; }
    void SetServerRootAddress(const std::string& server) { m_strServerRootAddress = server; }

private:
    std::string m_strName;
    std::string m_strServerRootAddress;
};

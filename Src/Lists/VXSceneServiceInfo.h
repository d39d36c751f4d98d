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

    /// "Name": the scene's name on the server.
    std::string GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    /// "ServerRootAddress": the address of the server the scene lives on.
    std::string GetServerRootAddress() const { return m_strServerRootAddress; }
    void SetServerRootAddress(const std::string& server) { m_strServerRootAddress = server; }

private:
    std::string m_strName;
    std::string m_strServerRootAddress;
};

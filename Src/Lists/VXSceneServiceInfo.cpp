#include "Lists/VXSceneServiceInfo.h"

VXSceneServiceInfo::VXSceneServiceInfo() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using I = VXSceneServiceInfo;
    registerProperty("Name", FB::make_property(this, &I::GetName, &I::SetName));
    registerProperty("ServerRootAddress",
                     FB::make_property(this, &I::GetServerRootAddress, &I::SetServerRootAddress));
}

VXSceneServiceInfo::~VXSceneServiceInfo() = default;

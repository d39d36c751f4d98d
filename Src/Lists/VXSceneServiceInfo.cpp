#include "Lists/VXSceneServiceInfo.h"

VXSceneServiceInfo::VXSceneServiceInfo() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
    using I = VXSceneServiceInfo;
    registerClassMembers<I>(
        [](auto& r)
        {
            r.GetSet("Name", &I::GetName, &I::SetName);
            r.GetSet("ServerRootAddress", &I::GetServerRootAddress, &I::SetServerRootAddress);
        });
}

VXSceneServiceInfo::~VXSceneServiceInfo() = default;

/*
 * Registers the scene entry's two stored texts as page properties that can be both read and
 * written.
 */
#include "Lists/VXSceneServiceInfo.h"

VXSceneServiceInfo::VXSceneServiceInfo()
{
    using S = VXSceneServiceInfo;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Name", &S::GetName, &S::SetName);
            r.GetSet("ServerRootAddress", &S::GetServerRootAddress, &S::SetServerRootAddress);
        });
}

VXSceneServiceInfo::~VXSceneServiceInfo() = default;

/*
 * Exposes the embedded field list to the page as a count and an indexed getter that copies one
 * record into a fresh field object on each call.
 */
#include "Features/VXFieldInfos.h"

#include "Features/VXFieldInfo.h"

#include <boost/make_shared.hpp>

VXFieldInfos::VXFieldInfos()
{
    using S = VXFieldInfos;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Count", &S::GetCount);
            r.Method("get_Item", &S::GetItem);
        });
}

VXFieldInfos::~VXFieldInfos() = default;

int VXFieldInfos::GetCount() const
{
    return static_cast<int>(m_fieldInfos.GetSize());
}

boost::shared_ptr<VXFieldInfo> VXFieldInfos::GetItem(int index) const
{
    auto field = boost::make_shared<VXFieldInfo>();
    // The range check keeps a bad index away from GetAt; outside it, the new object keeps its
    // default record.
    if (index >= 0 && index < GetCount())
        field->GetFieldInfo() = m_fieldInfos.GetAt(static_cast<uint32_t>(index));
    return field;
}

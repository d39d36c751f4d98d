#include "Features/VXFieldInfo.h"

#include "Conversions.h"

VXFieldInfo::VXFieldInfo()
{
    using F = VXFieldInfo;
    registerClassMembers<F>(
        [](auto& r)
        {
            r.Get("Name", &F::GetName);
            r.Get("ForeignName", &F::GetForeignName);
        });
}

VXFieldInfo::~VXFieldInfo() = default;

std::string VXFieldInfo::GetName() const
{
    return UnicodeToStdString(m_fieldInfo.name);
}

std::string VXFieldInfo::GetForeignName() const
{
    return UnicodeToStdString(m_fieldInfo.foreignName);
}

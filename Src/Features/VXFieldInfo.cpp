/*
 * Exposes one field record's two names to the page as read-only properties, converting each from
 * the record's Unicode string to a UTF-8 string on every read.
 */
#include "Features/VXFieldInfo.h"

#include "Conversions.h"

VXFieldInfo::VXFieldInfo()
{
    using S = VXFieldInfo;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Name", &S::GetName);
            r.Get("ForeignName", &S::GetForeignName);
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

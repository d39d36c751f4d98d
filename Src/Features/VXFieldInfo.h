#pragma once

#include <KoElement/PltxFieldInfo.h>
#include <firebreath/JSAPIAuto.h>
#include <string>

/// The page's read-only view of one attribute field: its own copy of the element library's
/// field record, made when the page asked for it.
class VXFieldInfo : public FB::JSAPIAuto
{
public:
    /// Over a default record (both names empty).
    VXFieldInfo();
    ~VXFieldInfo() override;

    /// "Name": the field's name, UTF-8.
    std::string GetName() const;
    /// "ForeignName": the field's display name, UTF-8.
    std::string GetForeignName() const;

    PLTX::PltxFieldInfo& GetFieldInfo() { return m_fieldInfo; }

private:
    PLTX::PltxFieldInfo m_fieldInfo;
};

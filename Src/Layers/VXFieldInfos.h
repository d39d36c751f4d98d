#pragma once

#include <KoElement/PltxFieldInfos.h>
#include <firebreath/JSAPIAuto.h>

/// The page's list of a layer's attribute fields. It embeds the element library's field list,
/// which the layer fills on every read of its "FieldInfos"; the list's script names come with
/// the feature objects.
class VXFieldInfos : public FB::JSAPIAuto
{
public:
    VXFieldInfos();
    ~VXFieldInfos() override;

    PLTX::PltxFieldInfos& GetFieldInfos() { return m_fieldInfos; }
    const PLTX::PltxFieldInfos& GetFieldInfos() const { return m_fieldInfos; }

private:
    PLTX::PltxFieldInfos m_fieldInfos;
};

#pragma once

#include <KoElement/PltxFieldInfos.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXFieldInfo;

/// The page's read-only list of a layer's attribute fields. It embeds the element library's
/// field list, which the layer fills on every read of its "FieldInfos".
class VXFieldInfos : public FB::JSAPIAuto
{
public:
    VXFieldInfos();
    ~VXFieldInfos() override;

    /// "Count": the number of fields.
    int GetCount() const;
    /// "get_Item": a new field object holding a copy of the field at the index; for an index
    /// outside 0 to Count-1 a field object with empty names (never null).
    boost::shared_ptr<VXFieldInfo> GetItem(int index) const;

    PLTX::PltxFieldInfos& GetFieldInfos() { return m_fieldInfos; }
    const PLTX::PltxFieldInfos& GetFieldInfos() const { return m_fieldInfos; }

private:
    PLTX::PltxFieldInfos m_fieldInfos;
};

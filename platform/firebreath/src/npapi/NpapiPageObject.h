#pragma once

#include "NpapiBrowser.h"

#include <firebreath/JSObject.h>

namespace FB
{
namespace Npapi
{

/// An object of the page (array, record, function, the window) as the plug-in sees it: the
/// browser's NPObject, retained while this lives and reached through NPN_GetProperty,
/// NPN_SetProperty, NPN_Enumerate, NPN_Invoke and NPN_InvokeDefault. Calls work on the browser
/// thread while the instance lives and throw script_error otherwise; it may die on any thread
/// (the release then waits for the browser thread).
class PageObject : public JSObject
{
public:
    /// Retains npobj.
    PageObject(const InstanceLinkPtr& link, NPObject* npobj);
    ~PageObject() override;
    PageObject(const PageObject&) = delete;
    PageObject& operator=(const PageObject&) = delete;

    /// The browser's object.
    NPObject* object() const { return m_object; }

    using JSObject::GetProperty;
    using JSObject::SetProperty;

    bool HasProperty(const std::string& name) const override;
    variant GetProperty(const std::string& name) const override;
    void SetProperty(const std::string& name, const variant& value) override;
    variant GetProperty(int index) const override;
    void SetProperty(int index, const variant& value) override;
    std::vector<std::string> getMemberNames() const override;
    variant Invoke(const std::string& method, const VariantList& args) override;
    bool isSameObject(const JSObject& other) const override;

private:
    // The instance, on the browser thread; throws script_error otherwise.
    NPP instance() const;
    variant read(NPIdentifier identifier) const;
    void write(NPIdentifier identifier, const variant& value);

    InstanceLinkPtr m_link;
    NPObject* m_object;
};

} // namespace Npapi
} // namespace FB

#pragma once

#include <browser/ScriptHeap.h>
#include <cstdint>
#include <firebreath/JSObject.h>
#include <memory>
#include <string>
#include <vector>

namespace gavrona::browser
{

/// A JavaScript object of the page (array, plain object or function) as the plug-in sees it.
/// It keeps the value alive in the heap's stash while it lives. Its calls work on the browser
/// thread while the page's heap exists and throw FB::script_error otherwise; it may die on any
/// thread and after the heap.
class PageObject : public FB::JSObject
{
public:
    /// The page object of the object at idx of heap's context.
    PageObject(ScriptHeap& heap, duk_idx_t idx);
    ~PageObject() override;

    /// True when the object lives in heap.
    bool belongsTo(const ScriptHeap& heap) const;
    /// The object's number in the heap's stash.
    std::uint64_t id() const { return m_id; }

    using FB::JSObject::GetProperty;
    using FB::JSObject::SetProperty;

    bool HasProperty(const std::string& name) const override;
    FB::variant GetProperty(const std::string& name) const override;
    void SetProperty(const std::string& name, const FB::variant& value) override;
    FB::variant GetProperty(int index) const override;
    void SetProperty(int index, const FB::variant& value) override;
    std::vector<std::string> getMemberNames() const override;
    FB::variant Invoke(const std::string& method, const FB::VariantList& args) override;
    bool isSameObject(const FB::JSObject& other) const override;

private:
    // The heap, on its thread; throws FB::script_error elsewhere or once the heap is gone.
    ScriptHeap& heap() const;
    // The property or element key, read or written in protected mode.
    template <class Key> FB::variant read(const Key& key) const;
    template <class Key> void write(const Key& key, const FB::variant& value);

    std::shared_ptr<ScriptHeap::Link> m_link;
    std::uint64_t m_id;
    // The object's identity in the heap; valid while the stash keeps it.
    const void* m_heapPointer;
};

} // namespace gavrona::browser

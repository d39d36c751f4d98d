#include <Base/EngineHandles.h>
#include <Base/EngineHolder.h>

#include <firebreath/JSAPIAuto.h>
#include <firebreath/variant.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace
{
struct Thing : QZR::QZObject, QZR::QZInstanceCounter<Thing>
{
    int value = 0;
};
struct OtherThing : QZR::QZObject
{
};

// The smallest wrapper: an owned engine object, its flag and the pointer pair by handle.
class VXThing : public FB::JSAPIAuto
{
public:
    VXThing()
    {
        registerMethod("GetAutoRelease", FB::make_method(this, &VXThing::GetAutoRelease));
        registerMethod("SetAutoRelease", FB::make_method(this, &VXThing::SetAutoRelease));
        registerMethod("GetQZGeoObject", FB::make_method(this, &VXThing::GetQZGeoObject));
        registerMethod("SetQZGeoObject", FB::make_method(this, &VXThing::SetQZGeoObject));
        m_thing.Reset(new Thing());
    }
    bool GetAutoRelease() { return m_thing.IsOwned(); }
    void SetAutoRelease(bool owned) { m_thing.SetOwned(owned); }
    int GetQZGeoObject() { return EngineHandles::ToHandle(m_thing.Get()); }
    bool SetQZGeoObject(int handle)
    {
        Thing* thing = EngineHandles::FromHandle<Thing>(handle);
        if (!thing)
            return false;
        m_thing.Reset(thing);
        return true;
    }

private:
    EngineHolder<Thing> m_thing;
};

FB::variant call(const boost::shared_ptr<VXThing>& o, const char* name, FB::VariantList args = {})
{
    return o->Invoke(name, args);
}
} // namespace

TEST(EngineHandles, HandlesAreStableAndCheckedForLifeAndKind)
{
    EXPECT_EQ(0, EngineHandles::ToHandle(nullptr));
    auto* thing = new Thing();
    const int32_t handle = EngineHandles::ToHandle(thing);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(handle, EngineHandles::ToHandle(thing));
    EXPECT_EQ(thing, EngineHandles::FromHandle<Thing>(handle));
    EXPECT_EQ(nullptr, EngineHandles::FromHandle<OtherThing>(handle)) << "wrong kind";
    EXPECT_EQ(nullptr, EngineHandles::FromHandle<Thing>(handle + 1000)) << "unknown";
    EXPECT_EQ(nullptr, EngineHandles::FromHandle<Thing>(-handle));
    delete thing;
    EXPECT_EQ(nullptr, EngineHandles::FromHandle<Thing>(handle)) << "stale";

    // A new object at the same address is a different object with a different handle.
    auto* again = new Thing();
    EXPECT_EQ(nullptr, EngineHandles::FromHandle<Thing>(handle));
    EXPECT_NE(handle, EngineHandles::ToHandle(again));
    delete again;
}

TEST(EngineHolder, DeletesOnlyWhatItOwns)
{
    const int before = Thing::GetLiveInstances();
    {
        EngineHolder<Thing> owner(new Thing());
        EngineHolder<Thing> view(owner.Get(), false);
        owner.Reset(owner.Get()); // the same object: kept
        EXPECT_EQ(before + 1, Thing::GetLiveInstances());
        owner.Reset(new Thing()); // the old one goes
        EXPECT_EQ(before + 1, Thing::GetLiveInstances());
        view.Reset(nullptr);
        EngineHolder<Thing> moved(std::move(owner));
        EXPECT_EQ(nullptr, owner.Get());
    }
    EXPECT_EQ(before, Thing::GetLiveInstances());
}

// A page moves an engine object between two wrappers by number and keeps one of them owning.
TEST(EngineHandles, PageMovesAnObjectBetweenWrappers)
{
    const int before = Thing::GetLiveInstances();
    {
        auto a = boost::make_shared<VXThing>();
        auto b = boost::make_shared<VXThing>();
        const FB::variant handle = call(a, "GetQZGeoObject");
        EXPECT_TRUE(call(b, "SetQZGeoObject", {handle}).convert_cast<bool>());
        EXPECT_EQ(before + 1, Thing::GetLiveInstances()) << "b's own object was deleted";
        call(a, "SetAutoRelease", {false});
        EXPECT_FALSE(call(a, "GetAutoRelease").convert_cast<bool>());
        EXPECT_EQ(handle.convert_cast<int>(), call(b, "GetQZGeoObject").convert_cast<int>());

        EXPECT_FALSE(call(b, "SetQZGeoObject", {12345678}).convert_cast<bool>());
        EXPECT_THROW(call(b, "SetQZGeoObject", {std::string("x")}), FB::script_error);
    }
    EXPECT_EQ(before, Thing::GetLiveInstances());
}

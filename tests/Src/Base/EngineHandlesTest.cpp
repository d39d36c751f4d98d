#include <Base/EngineHandles.h>
#include <Base/EngineHolder.h>
#include <boost/make_shared.hpp>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/variant.h>
#include <gtest/gtest.h>
#include <memory>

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

// A page moves an engine object between two wrappers by number: the first lets it go, the second
// takes it over; while one owns it, any other wrapper given its number is a view.
TEST(EngineHandles, PageMovesAnObjectBetweenWrappers)
{
    const int before = Thing::GetLiveInstances();
    {
        auto a = boost::make_shared<VXThing>();
        auto b = boost::make_shared<VXThing>();
        auto c = boost::make_shared<VXThing>();
        const FB::variant handle = call(a, "GetQZGeoObject");
        EXPECT_TRUE(call(c, "SetQZGeoObject", {handle}).convert_cast<bool>());
        EXPECT_FALSE(call(c, "GetAutoRelease").convert_cast<bool>()) << "a owns it";
        call(a, "SetAutoRelease", {false});
        EXPECT_FALSE(call(a, "GetAutoRelease").convert_cast<bool>());
        call(c, "SetAutoRelease", {true});
        EXPECT_FALSE(call(c, "GetAutoRelease").convert_cast<bool>()) << "c received a view";

        EXPECT_TRUE(call(b, "SetQZGeoObject", {handle}).convert_cast<bool>());
        EXPECT_EQ(before + 1, Thing::GetLiveInstances()) << "b's and c's own objects were deleted";
        EXPECT_TRUE(call(b, "GetAutoRelease").convert_cast<bool>()) << "handed over to b";
        EXPECT_EQ(handle.convert_cast<int>(), call(b, "GetQZGeoObject").convert_cast<int>());
        call(a, "SetAutoRelease", {true});
        EXPECT_FALSE(call(a, "GetAutoRelease").convert_cast<bool>()) << "b owns it now";

        EXPECT_FALSE(call(b, "SetQZGeoObject", {12345678}).convert_cast<bool>());
        EXPECT_THROW(call(b, "SetQZGeoObject", {std::string("x")}), FB::script_error);
    }
    EXPECT_EQ(before, Thing::GetLiveInstances());
}

// Whether a holder owns its object is fixed when it receives it; the registry keeps one owner
// per object and never lets anyone own an object that lives inside another.
TEST(EngineHolder, OwnsOnlyWhatItReceivedAsOwned)
{
    const int before = Thing::GetLiveInstances();
    {
        EngineHolder<Thing> owner(new Thing());
        EngineHolder<Thing> view(nullptr, false);
        view.Reset(owner.Get());
        EXPECT_FALSE(view.SetOwned(true));
        EngineHolder<Thing> second(owner.Get()); // a second owner is refused: a view
        EXPECT_FALSE(second.IsOwned());
        EXPECT_FALSE(second.SetOwned(true));

        // An object inside another: shown, never owned, even once its handle is known.
        auto outer = std::make_unique<Thing>();
        const int32_t handle = EngineHandles::ToHandle(outer.get());
        EngineHolder<Thing> taken(EngineHandles::FromHandle<Thing>(handle));
        EXPECT_FALSE(taken.IsOwned());
        EXPECT_FALSE(taken.SetOwned(true));
        EngineHolder<Thing> shown;
        shown.View(new Thing()); // owned by nobody here: deleted by hand below
        Thing* inner = shown.Get();
        EXPECT_FALSE(shown.SetOwned(true));
        shown.SetOwned(false);
        EXPECT_FALSE(shown.SetOwned(true));
        delete inner;

        // Handed over to the engine: no holder may own it again.
        EngineHolder<Thing> part(new Thing());
        auto* given = part.Get();
        part.HandOver();
        EXPECT_FALSE(part.IsOwned());
        EXPECT_FALSE(part.SetOwned(true));
        EngineHolder<Thing> other(nullptr);
        other.Reset(given);
        EXPECT_FALSE(other.IsOwned());
        delete given; // as the engine object that kept it would

        // Let go, then taken over by the next holder that receives it.
        EngineHolder<Thing> heir(nullptr, false);
        heir.Reset(owner.Get());
        EXPECT_TRUE(owner.SetOwned(false));
        EXPECT_FALSE(heir.SetOwned(true)) << "it received a view";
        EngineHolder<Thing> next(nullptr);
        next.Reset(owner.Get());
        EXPECT_TRUE(next.IsOwned());
        EXPECT_FALSE(owner.SetOwned(true)) << "next owns it";
        EngineHolder<Thing> moved(std::move(next));
        EXPECT_TRUE(moved.IsOwned());
        EXPECT_TRUE(moved.SetOwned(false));
        EXPECT_TRUE(moved.SetOwned(true)) << "its own object, let go and taken back";
    }
    EXPECT_EQ(before, Thing::GetLiveInstances());
}

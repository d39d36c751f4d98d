#pragma once

#include "ScriptNames.h"

#include <Base/EngineHandles.h>
#include <firebreath/JSAPI.h>
#include <gtest/gtest.h>
#include <string>

namespace gavrona::testsupport
{
inline int HandleBehind(const boost::shared_ptr<FB::JSAPI>& object)
{
    return Call(object, "GetQZGeoObject").convert_cast<int>();
}

inline bool OwnsItsObject(const boost::shared_ptr<FB::JSAPI>& object)
{
    return Call(object, "GetAutoRelease").convert_cast<bool>();
}

/// Tries, through the script names, every way a page could make `view` (an object showing an
/// engine object that something else keeps) delete that object, and expects each to leave a
/// view: raising the flag; handing the view's handle to `freeStanding` (a new object of a class
/// that takes it, owning its own engine object); pointing the view at the handle of `other` (an
/// object that owns its engine object) and at none, then raising the flag. The view is pointed
/// back at its object at the end; the caller drops it and its holder, and the sanitizer reports
/// any second deletion.
inline void ExpectViewNeverOwns(const boost::shared_ptr<FB::JSAPI>& view,
                                boost::shared_ptr<FB::JSAPI> freeStanding,
                                const boost::shared_ptr<FB::JSAPI>& other)
{
    const int kept = HandleBehind(view);
    ASSERT_NE(0, kept);
    EXPECT_FALSE(OwnsItsObject(view));
    Call(view, "SetAutoRelease", {true});
    EXPECT_FALSE(OwnsItsObject(view)) << "a view's flag cannot be raised";

    ASSERT_TRUE(OwnsItsObject(freeStanding));
    Call(freeStanding, "SetQZGeoObject", {kept});
    EXPECT_EQ(kept, HandleBehind(freeStanding));
    EXPECT_FALSE(OwnsItsObject(freeStanding)) << "the handle of a kept object makes a view";
    Call(freeStanding, "SetAutoRelease", {true});
    EXPECT_FALSE(OwnsItsObject(freeStanding));
    freeStanding.reset();
    EXPECT_NE(nullptr, EngineHandles::Resolve(kept)) << "dropping the view deleted nothing";

    const int owned = HandleBehind(other);
    Call(view, "SetQZGeoObject", {owned});
    EXPECT_EQ(owned, HandleBehind(view));
    EXPECT_FALSE(OwnsItsObject(view)) << "another object's engine object stays its own";
    Call(view, "SetAutoRelease", {true});
    EXPECT_FALSE(OwnsItsObject(view));
    Call(view, "SetQZGeoObject", {0});
    Call(view, "SetAutoRelease", {true});
    EXPECT_FALSE(OwnsItsObject(view)) << "nothing to own";
    EXPECT_TRUE(OwnsItsObject(other));
    EXPECT_NE(nullptr, EngineHandles::Resolve(owned));
    EXPECT_NE(nullptr, EngineHandles::Resolve(kept));

    Call(view, "SetQZGeoObject", {kept});
    EXPECT_EQ(kept, HandleBehind(view));
    EXPECT_FALSE(OwnsItsObject(view));
}

} // namespace gavrona::testsupport

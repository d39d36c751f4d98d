/*
 * Checks, case by case, that a render object's scissor flag and box read back as last set by any
 * sequence of enable, disable and box calls on a new object. It also checks that these calls leave
 * the object's visibility, initialization and empty name as they were.
 */
#include <KoRender/QZRenderObject.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using QZR::QZRenderObject;

// The one non-empty box that every SetBox step sets; the cases compare boxes by value, so it must
// differ from a default-constructed rectangle for the box cases to tell anything.
const PLTX::PltxRect2D kBox(0.25, 0.75, 0.9, 0.1);

// The swipe state an object reads back after each step, from a new object on.
TEST(QZRenderObjectTest, TheSwipeReadsBackAsLastSetInAnyOrder)
{
    enum Step
    {
        Enable,
        Disable,
        SetBox,
        SetEmptyBox
    };
    // Each case has a trace name, the steps applied in order to a new object, and the flag and box
    // expected afterwards.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        bool enabled;
        PLTX::PltxRect2D box;
    } cases[] = {
        {"new", {}, false, PLTX::PltxRect2D()},
        {"disabled when new", {Disable}, false, PLTX::PltxRect2D()},
        {"enabled without a box", {Enable}, true, PLTX::PltxRect2D()},
        {"a box without enabling", {SetBox}, false, kBox},
        {"a box, then enabled", {SetBox, Enable}, true, kBox},
        {"enabled, then a box", {Enable, SetBox}, true, kBox},
        {"disabling keeps the box", {SetBox, Enable, Disable}, false, kBox},
        {"an empty box replaces one", {SetBox, Enable, SetEmptyBox}, true, PLTX::PltxRect2D()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QZRenderObject object;
        for (const Step step : c.steps)
        {
            // Enable and Disable go only to the flag, and SetBox and SetEmptyBox only to the box,
            // so each setter is tested on its own; the "disabling keeps the box" case shows the
            // flag setter leaves the box alone.
            if (step == Enable || step == Disable)
                object.SetScissorEnable(step == Enable);
            else
                object.SetScissorBox(step == SetBox ? kBox : PLTX::PltxRect2D());
        }
        EXPECT_EQ(c.enabled, object.GetScissorEnable());
        EXPECT_EQ(c.box, object.GetScissorBox());
        // The rest of the state is the object's own.
        EXPECT_TRUE(object.IsVisible());
        EXPECT_TRUE(object.IsInitialized());
        EXPECT_TRUE(object.GetName().IsEmpty());
    }
}
} // namespace

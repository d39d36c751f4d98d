/*
 * Checks how FB::JSAPIAuto exposes C++ getters, setters and methods to page script by name, both
 * when each object registers its own members and when a class registers one shared table with
 * registerClassMembers. VXSample, VXLazy, VXCounter, VXStepCounter and VXPartHolder are the
 * scripting objects under test. Each test drives them only through the script-facing calls Invoke,
 * GetProperty, SetProperty, HasProperty, HasMethod, getMemberList and getMemberRows. These calls
 * cover argument and result conversion, registration order and replacement, errors raised as
 * FB::script_error, and the script type names recorded for each table row.
 */
#include <boost/make_shared.hpp>
#include <firebreath/JSAPIAuto.h>
#include <firebreath/SimpleJSObject.h>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>

namespace
{

using Kind = FB::JSAPIAuto::MemberKind;

// Small scripting object that VXSample hands out and takes back; its one "Tag" property lets a
// test tell it apart after it has travelled through an FB::variant.
class VXSampleChild : public FB::JSAPIAuto
{
public:
    VXSampleChild() { registerProperty("Tag", FB::make_property(this, &VXSampleChild::GetTag)); }
    std::string GetTag() const { return "child"; }
};

// A scripting class unrelated to VXSampleChild, used to show that an object of the wrong class
// reaches a boost::shared_ptr<VXSampleChild> parameter as an empty pointer.
class VXOther : public FB::JSAPIAuto
{
};

// A scripting object as the product writes them: one registration line per script name.
class VXSample : public FB::JSAPIAuto
{
public:
    // getMemberList reports rows in this registration order, and "Item" is registered twice, once
    // as a property and once as a method; the first two tests depend on both facts.
    VXSample()
    {
        // Properties
        registerProperty("Count", FB::make_property(this, &VXSample::GetCount));
        // A getter with a setter lists as ReadWriteProperty, while a getter alone, as for "Count",
        // lists as ReadOnlyProperty.
        registerProperty("Name", FB::make_property(this, &VXSample::GetName, &VXSample::SetName));
        registerProperty("IsOn", FB::make_property(this, &VXSample::IsOn, &VXSample::SetOn));
        registerProperty("Values", FB::make_property(this, &VXSample::GetValues));
        registerProperty("Item", FB::make_property(this, &VXSample::GetLastItem));
        // Methods
        registerMethod("Add", FB::make_method(this, &VXSample::Add));
        registerMethod("Item", FB::make_method(this, &VXSample::Item));
        registerMethod("Scale", FB::make_method(this, &VXSample::Scale));
        registerMethod("Sum", FB::make_method(this, &VXSample::Sum));
        registerMethod("Join", FB::make_method(this, &VXSample::Join));
        registerMethod("Echo", FB::make_method(this, &VXSample::Echo));
        registerMethod("Length", FB::make_method(this, &VXSample::Length));
        registerMethod("MakeChild", FB::make_method(this, &VXSample::MakeChild));
        registerMethod("Adopt", FB::make_method(this, &VXSample::Adopt));
        registerMethod("Children", FB::make_method(this, &VXSample::Children));
        registerMethod("Call", FB::make_method(this, &VXSample::Call));
        registerMethod("Offset", FB::make_method(this, &VXSample::Offset));
        registerMethod("CountRest", FB::make_method(this, &VXSample::CountRest));
        registerMethod("Clear", FB::make_method(this, &VXSample::Clear));
        registerMethod("Fail", FB::make_method(this, &VXSample::Fail));
        registerMethod("FailOddly", FB::make_method(this, &VXSample::FailOddly));
    }

    // Only Add grows m_items and only Clear empties it, so this count is the number of Add calls
    // since the last Clear.
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool IsOn() const { return m_on; }
    bool SetOn(bool on)
    {
        m_on = on;
        return true;
    }
    std::vector<int> GetValues() const { return m_items; }
    // Returns -1 while nothing has been added, so reading "Item" never needs an index.
    int GetLastItem() const { return m_items.empty() ? -1 : m_items.back(); }

    // Both stores the sum and returns it, so later reads of Count, Values and Item, and calls to
    // Item, see each successful Add.
    int Add(int a, int b)
    {
        m_items.push_back(a + b);
        return a + b;
    }
    // vector::at throws std::out_of_range for a missing index, including a negative int, which
    // becomes a huge size_t; the test expects this to surface as a script error that names "Item".
    int Item(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    double Scale(double factor) const { return factor * 2.0; }
    double Sum(const std::vector<double>& values) const
    {
        return std::accumulate(values.begin(), values.end(), 0.0);
    }
    // The separator goes only between parts, so {"a","b","3"} with "-" gives "a-b-3" and an empty
    // list gives an empty string.
    std::string Join(std::vector<std::string> parts, const std::string& separator) const
    {
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            text += (i ? separator : "") + parts[i];
        }
        return text;
    }
    FB::variant Echo(const FB::variant& value) const { return value; }
    // Takes the argument list as it is, so a script array object passed in is seen as a list of
    // its elements.
    int Length(const FB::VariantList& list) const { return static_cast<int>(list.size()); }
    boost::shared_ptr<VXSampleChild> MakeChild() const
    {
        return boost::make_shared<VXSampleChild>();
    }
    // A null argument or an object of another class arrives as an empty pointer; the method then
    // returns false and stores nothing.
    bool Adopt(boost::shared_ptr<VXSampleChild> child)
    {
        if (!child)
        {
            return false;
        }
        m_children.push_back(child);
        return true;
    }
    std::vector<boost::shared_ptr<VXSampleChild>> Children() const { return m_children; }
    FB::variant Call(FB::JSObjectPtr function, int value) const
    {
        // Invoking with an empty member name calls the function object itself, with value as its
        // only argument.
        return function->Invoke("", {value});
    }
    // A missing second argument or a null one leaves by empty, so {5} and {5, null} both give 6,
    // while {5, 10} gives 15.
    int Offset(int value, std::optional<int> by) const { return value + by.value_or(1); }
    // The string parameter is required, and every argument after it is gathered into rest.value;
    // {"a", 1, 2, 3} gives 3 and {"a"} gives 0.
    int CountRest(const std::string&, const FB::CatchAll& rest) const
    {
        return static_cast<int>(rest.value.size());
    }
    void Clear() { m_items.clear(); }
    void Fail() { throw std::runtime_error("engine failed"); }
    // Throws a value that is not a std::exception; the test expects the message "unknown error".
    void FailOddly() { throw 42; }

private:
    std::vector<int> m_items;
    std::string m_name = "sample";
    bool m_on = false;
    std::vector<boost::shared_ptr<VXSampleChild>> m_children;
};

// Checks each row's name and kind in registration order, then checks that getMemberNames lists
// each name once, at the position of its first registration.
TEST(JSAPIAuto, ListsRegistrationsInOrderWithTheirKinds)
{
    const std::vector<FB::JSAPIAuto::MemberInfo> expected = {
        {"Count", Kind::ReadOnlyProperty},
        {"Name", Kind::ReadWriteProperty},
        {"IsOn", Kind::ReadWriteProperty},
        {"Values", Kind::ReadOnlyProperty},
        {"Item", Kind::ReadOnlyProperty},
        {"Add", Kind::Method},
        {"Item", Kind::Method},
        {"Scale", Kind::Method},
        {"Sum", Kind::Method},
        {"Join", Kind::Method},
        {"Echo", Kind::Method},
        {"Length", Kind::Method},
        {"MakeChild", Kind::Method},
        {"Adopt", Kind::Method},
        {"Children", Kind::Method},
        {"Call", Kind::Method},
        {"Offset", Kind::Method},
        {"CountRest", Kind::Method},
        {"Clear", Kind::Method},
        {"Fail", Kind::Method},
        {"FailOddly", Kind::Method},
    };
    VXSample sample;
    const auto members = sample.getMemberList();
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(members[i], expected[i]);
    }
    const auto names = sample.getMemberNames();
    EXPECT_EQ(names.size(), expected.size() - 1); // "Item" once
    // "Item" keeps the property's position, index 4, so the method rows shift down by one from
    // here: "Add" is at 5 rather than 6.
    EXPECT_EQ(names[4], "Item");
    EXPECT_EQ(names[5], "Add");
    EXPECT_EQ(sample.getDescription(), "<JSAPI-Auto Javascript Object>");
}

// "Item" is both a property and a method and each reaches its own function. After adding 3 and 7,
// the property reads the last item (7) while the method with index 0 returns the first (3).
TEST(JSAPIAuto, ANameMayBeBothPropertyAndMethod)
{
    VXSample sample;
    EXPECT_TRUE(sample.HasProperty("Item"));
    EXPECT_TRUE(sample.HasMethod("Item"));
    EXPECT_TRUE(sample.HasProperty("Count"));
    EXPECT_FALSE(sample.HasMethod("Count"));
    EXPECT_FALSE(sample.HasProperty("Add"));

    sample.Invoke("Add", {1, 2});
    sample.Invoke("Add", {3, 4});
    EXPECT_EQ(sample.GetProperty("Item"), FB::variant(7));
    EXPECT_EQ(sample.Invoke("Item", {0}), FB::variant(3));
}

// A second registration of the same kind under the same name replaces the function but keeps its
// first row. Adding a setter upgrades "Version" to ReadWriteProperty, and a method named "Version"
// is a separate row, appended after "Run".
TEST(JSAPIAuto, ALaterRegistrationOfTheSameKindReplacesAndKeepsThePosition)
{
    FB::JSAPIAuto object;
    object.registerProperty("Version", [] { return FB::variant(1); });
    object.registerMethod("Run", [](const FB::VariantList&) { return FB::variant("first"); });
    object.registerProperty(
        "Version", [] { return FB::variant(2); }, [](const FB::variant&) {});
    object.registerMethod("Run", [](const FB::VariantList&) { return FB::variant("second"); });
    object.registerMethod("Version", [](const FB::VariantList&) { return FB::variant(3); });

    const std::vector<FB::JSAPIAuto::MemberInfo> expected = {
        {"Version", Kind::ReadWriteProperty}, {"Run", Kind::Method}, {"Version", Kind::Method}};
    EXPECT_EQ(object.getMemberList(), expected);
    EXPECT_EQ(object.GetProperty("Version"), FB::variant(2));
    EXPECT_EQ(object.Invoke("Run", {}), FB::variant("second"));
    EXPECT_EQ(object.Invoke("Version", {}), FB::variant(3));
}

// Arguments are converted the way a page call would be. For example, 2.9 becomes 2 and "3" becomes
// 3, so Add gives 5; true and false add to 1; "4" scales to 8.0. The number 3 joins as "3", a null
// second argument to Offset counts as absent, and a void method returns an empty variant.
TEST(JSAPIAuto, ConvertsArgumentsAndResultsAsAPageCall)
{
    VXSample sample;
    struct Case
    {
        const char* method;
        FB::VariantList args;
        FB::variant expected;
    };
    const std::vector<Case> cases = {
        {"Add", {2, 3}, 5},
        {"Add", {2.9, "3"}, 5},
        {"Add", {true, false}, 1},
        {"Scale", {1.25}, 2.5},
        {"Scale", {"4"}, 8.0},
        {"Sum", {FB::SimpleJSObject::makeArray({1, 2.5, "3"})}, 6.5},
        {"Sum", {FB::variant(FB::VariantList{1, 2})}, 3.0},
        {"Join", {FB::VariantList{"a", "b", 3}, "-"}, "a-b-3"},
        {"Echo", {nullptr}, nullptr},
        {"Echo", {"x"}, "x"},
        {"Length", {FB::SimpleJSObject::makeArray({1, 2, 3})}, 3},
        {"Offset", {5}, 6},
        {"Offset", {5, 10}, 15},
        {"Offset", {5, nullptr}, 6},
        {"CountRest", {"a"}, 0},
        {"CountRest", {"a", 1, 2, 3}, 3},
        {"Clear", {}, FB::variant()},
    };
    // The same sample serves every case, so the Add rows leave items behind; none of the later
    // cases reads them.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(sample.Invoke(c.method, c.args), c.expected);
    }
}

// Setting converts to the setter's parameter type: 12 is stored in Name as "12", and the string
// "true" turns IsOn on.
TEST(JSAPIAuto, ReadsAndWritesProperties)
{
    VXSample sample;
    EXPECT_EQ(sample.GetProperty("Name"), FB::variant("sample"));
    sample.SetProperty("Name", "globe");
    EXPECT_EQ(sample.GetProperty("Name"), FB::variant("globe"));
    sample.SetProperty("Name", 12);
    EXPECT_EQ(sample.GetProperty("Name"), FB::variant("12"));

    sample.SetProperty("IsOn", "true");
    EXPECT_EQ(sample.GetProperty("IsOn"), FB::variant(true));

    sample.Invoke("Add", {1, 1});
    sample.Invoke("Add", {2, 2});
    EXPECT_EQ(sample.GetProperty("Count"), FB::variant(2));
    // A returned std::vector<int> reads back as a variant holding an FB::VariantList with the same
    // elements, here {2, 4}.
    EXPECT_EQ(sample.GetProperty("Values"), FB::variant(FB::VariantList{2, 4}));
}

TEST(JSAPIAuto, ReturnsAndTakesScriptingObjects)
{
    VXSample sample;
    // A returned shared pointer stays in the variant as its own class, and it can still be
    // converted to the generic FB::JSAPIPtr to reach its properties.
    const FB::variant child = sample.Invoke("MakeChild", {});
    ASSERT_TRUE(child.is_of_type<boost::shared_ptr<VXSampleChild>>());
    EXPECT_EQ(child.convert_cast<FB::JSAPIPtr>()->GetProperty("Tag"), FB::variant("child"));

    EXPECT_EQ(sample.Invoke("Adopt", {child}), FB::variant(true));
    // Null, or an object of another class, arrives as an empty pointer.
    EXPECT_EQ(sample.Invoke("Adopt", {nullptr}), FB::variant(false));
    EXPECT_EQ(sample.Invoke("Adopt", {boost::make_shared<VXOther>()}), FB::variant(false));

    // The std::vector of children comes back as a list whose element compares equal to the variant
    // first handed to Adopt.
    const FB::VariantList children = sample.Invoke("Children", {}).convert_cast<FB::VariantList>();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0], child);
}

// Properties made on first read and kept, as the product's collections are.
class VXLazy : public FB::JSAPIAuto
{
public:
    VXLazy()
    {
        registerProperty("Child", FB::make_property(this, &VXLazy::GetChild));
        registerProperty("Numbers", FB::make_property(this, &VXLazy::GetNumbers));
        registerProperty("Big", FB::make_property(this, &VXLazy::GetBig, &VXLazy::SetBig));
        registerMethod("Find", FB::make_method(this, &VXLazy::Find));
    }

    // Builds the child only while m_child is empty, so every later read returns the same object.
    boost::shared_ptr<VXSampleChild> GetChild()
    {
        if (!m_child)
        {
            m_child = boost::make_shared<VXSampleChild>();
        }
        return m_child;
    }
    FB::JSObjectPtr GetNumbers() const { return FB::SimpleJSObject::makeArray({1, 2, 3}); }
    std::int64_t GetBig() { return m_big; }
    void SetBig(std::int64_t big) { m_big = big; }
    // Returns an empty pointer when names is empty and returns object unchanged otherwise; script
    // sees the empty pointer as null.
    FB::JSAPIPtr Find(FB::JSAPIPtr object, const std::vector<std::string>& names) const
    {
        return names.empty() ? FB::JSAPIPtr() : object;
    }

private:
    boost::shared_ptr<VXSampleChild> m_child;
    std::int64_t m_big = 0;
};

// Checks that a kept object is the same on both reads, that a returned script array reports length
// 3, and that 2 to the power 40, which does not fit in 32 bits, survives a std::int64_t setter and
// getter. It also checks that Find returns null for an empty name list.
TEST(JSAPIAuto, GettersMayMakeAndKeepObjects)
{
    VXLazy lazy;
    const FB::variant first = lazy.GetProperty("Child");
    EXPECT_TRUE(first.is_of_type<boost::shared_ptr<VXSampleChild>>());
    EXPECT_EQ(lazy.GetProperty("Child"), first);

    const FB::JSObjectPtr numbers = lazy.GetProperty("Numbers").convert_cast<FB::JSObjectPtr>();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->GetProperty("length"), FB::variant(3));

    lazy.SetProperty("Big", std::int64_t{1} << 40);
    EXPECT_EQ(lazy.GetProperty("Big"), FB::variant(std::int64_t{1} << 40));

    const FB::variant child = first;
    EXPECT_EQ(lazy.Invoke("Find", {child, FB::VariantList{"a"}}), child);
    EXPECT_TRUE(lazy.Invoke("Find", {child, FB::VariantList{}}).is_null());
}

// The page function doubles its first argument, so Call with 21 returns 42 through the function's
// own Invoke.
TEST(JSAPIAuto, CallsPageFunctions)
{
    VXSample sample;
    auto twice = FB::SimpleJSObject::makeFunction(
        [](const FB::VariantList& args)
        { return FB::variant(args.at(0).convert_cast<int>() * 2); });
    EXPECT_EQ(sample.Invoke("Call", {twice, 21}), FB::variant(42));
}

// Each case must throw FB::script_error whose message contains messagePart. A call that returns
// normally is reported by ADD_FAILURE, and an exception of any other type escapes the try.
TEST(JSAPIAuto, RaisesScriptErrors)
{
    VXSample sample;
    struct Case
    {
        const char* label;
        std::function<void()> call;
        const char* messagePart;
    };
    const std::vector<Case> cases = {
        {"too few arguments",
         [&] { sample.Invoke("Add", {1}); },
         "Add: expected 2 arguments, got 1"},
        {"too many arguments",
         [&] {
             sample.Invoke("Add", {1, 2, 3});
         },
         "got 3"},
        {"optional count",
         [&] {
             // Offset's optional second parameter makes the accepted count a range, 1 to 2;
             // CatchAll makes it open-ended ("1 or more").
             sample.Invoke("Offset", {1, 2, 3});
         },
         "expected 1 to 2"},
        {"catch-all count", [&] { sample.Invoke("CountRest", {}); }, "expected 1 or more"},
        {"wrong type",
         [&] {
             sample.Invoke("Add", {1, "two"});
         },
         "Add: argument 2"},
        {"wrong element type",
         [&] {
             // Argument numbers in messages count from 1 ("argument 2" for "two" above), and
             // element indexes count from 0, so "x", the second element, is "element 1".
             sample.Invoke("Sum", {FB::variant(FB::VariantList{1, "x"})});
         },
         "element 1"},
        {"not an array", [&] { sample.Invoke("Sum", {5}); }, "argument 1"},
        {"object for a number",
         [&] { sample.Invoke("Scale", {sample.Invoke("MakeChild", {})}); },
         "argument 1"},
        {"unknown method", [&] { sample.Invoke("Nothing", {}); }, "no method Nothing"},
        {"case matters",
         [&] {
             sample.Invoke("add", {1, 2});
         },
         "no method add"},
        {"unknown property", [&] { sample.GetProperty("Nothing"); }, "no property Nothing"},
        {"set unknown property", [&] { sample.SetProperty("Nothing", 1); }, "no property"},
        {"method read as property", [&] { sample.GetProperty("Add"); }, "no property Add"},
        {"read-only set", [&] { sample.SetProperty("Count", 3); }, "Count is read-only"},
        {"setter wrong type", [&] { sample.SetProperty("IsOn", "maybe"); }, "IsOn"},
        {"exception in method", [&] { sample.Invoke("Fail", {}); }, "Fail: engine failed"},
        {"out of range in method", [&] { sample.Invoke("Item", {5}); }, "Item"},
        {"non-standard exception", [&] { sample.Invoke("FailOddly", {}); }, "unknown error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        try
        {
            c.call();
            ADD_FAILURE() << "no script error";
        }
        catch (const FB::script_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

// Conversion and count failures throw FB::invalid_arguments, while unknown members and writes to
// read-only properties throw FB::invalid_member. The test above catches the same calls as
// FB::script_error.
TEST(JSAPIAuto, ArgumentErrorsAreInvalidArguments)
{
    VXSample sample;
    EXPECT_THROW(sample.Invoke("Add", {1}), FB::invalid_arguments);
    EXPECT_THROW(sample.Invoke("Add", {1, "x"}), FB::invalid_arguments);
    EXPECT_THROW(sample.Invoke("Nothing", {}), FB::invalid_member);
    EXPECT_THROW(sample.SetProperty("Count", 1), FB::invalid_member);
}

// The second argument fails to convert before Add runs, so m_items stays empty and Count is still
// 0.
TEST(JSAPIAuto, AFailedCallChangesNothing)
{
    VXSample sample;
    EXPECT_THROW(sample.Invoke("Add", {1, "x"}), FB::script_error);
    EXPECT_EQ(sample.GetProperty("Count"), FB::variant(0));
}

// How often a class table was built.
int g_counterTablesBuilt = 0;

// A scripting class with a table of its own: a name both property and method, and a read-only
// property.
class VXCounter : public FB::JSAPIAuto
{
public:
    // The lambda fills one table per class and registers member pointers rather than bound calls.
    // Each call is therefore made on the object it arrives at, and the test below expects the
    // lambda to run once, however many objects are made.
    VXCounter()
    {
        registerClassMembers<VXCounter>(
            [](auto& r)
            {
                // The test expects this to reach exactly 1 after three VXCounter objects have been
                // made.
                ++g_counterTablesBuilt;
                // Properties
                r.GetSet("Count", &VXCounter::GetCount, &VXCounter::SetCount);
                r.Get("Label", &VXCounter::GetLabel);
                // Methods
                r.Method("Add", &VXCounter::Add);
                r.Method("Count", &VXCounter::CountTwice);
            });
    }

    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    // Virtual so that the "Label" getter registered here, when called on a VXStepCounter, returns
    // that class's m_label.
    virtual std::string GetLabel() const { return "counter"; }
    int Add(int by)
    {
        m_count += by;
        return m_count;
    }
    int CountTwice() const { return 2 * m_count; }

protected:
    int m_count = 0;
};

// A class whose table is its base's followed by its own rows; it registers "Add" again and makes
// "Label" writable, both keeping their first position.
class VXStepCounter : public VXCounter
{
public:
    // The VXCounter base constructor has already registered its table, so these rows apply on top
    // of it. "Add" and "Label" replace rows in place, and "Step" is appended last, as
    // kStepCounterNames lists.
    VXStepCounter()
    {
        registerClassMembers<VXStepCounter>(
            [](auto& r)
            {
                r.Get("Step", &VXStepCounter::GetStep);
                r.Method("Add", &VXStepCounter::AddSteps);
                r.GetSet("Label", &VXStepCounter::GetLabel, &VXStepCounter::SetLabel);
            });
    }

    int GetStep() const { return m_step; }
    // Each step counts m_step (10), so Add with 2 on a VXStepCounter adds 20.
    int AddSteps(int steps)
    {
        m_count += steps * m_step;
        return m_count;
    }
    std::string GetLabel() const override { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }

private:
    int m_step = 10;
    std::string m_label = "step";
};

// Expected rows of a plain VXCounter, in the order its table registers them.
const std::vector<FB::JSAPIAuto::MemberInfo> kCounterNames = {
    {"Count", Kind::ReadWriteProperty},
    {"Label", Kind::ReadOnlyProperty},
    {"Add", Kind::Method},
    {"Count", Kind::Method},
};

// Expected rows of a VXStepCounter: the base order kept, "Label" now writable, and "Step" added at
// the end.
const std::vector<FB::JSAPIAuto::MemberInfo> kStepCounterNames = {
    {"Count", Kind::ReadWriteProperty},
    {"Label", Kind::ReadWriteProperty},
    {"Add", Kind::Method},
    {"Count", Kind::Method},
    {"Step", Kind::ReadOnlyProperty},
};

// Counters share one table yet keep separate state: 3 added to first and 5 set on second leave
// third at 0.
TEST(JSAPIAutoClassTable, IsBuiltOnceAndEveryCallReachesItsOwnObject)
{
    VXCounter first;
    VXCounter second;
    const int built = g_counterTablesBuilt;
    VXCounter third;
    EXPECT_EQ(g_counterTablesBuilt, built);
    EXPECT_EQ(built, 1);

    EXPECT_EQ(first.Invoke("Add", {3}), FB::variant(3));
    second.SetProperty("Count", 5);
    EXPECT_EQ(first.GetProperty("Count"), FB::variant(3));
    EXPECT_EQ(second.GetProperty("Count"), FB::variant(5));
    EXPECT_EQ(third.GetProperty("Count"), FB::variant(0));
    EXPECT_EQ(first.getMemberList(), kCounterNames);
    EXPECT_EQ(third.getMemberList(), kCounterNames);
}

TEST(JSAPIAutoClassTable, ANameMayBeBothPropertyAndMethod)
{
    VXCounter counter;
    counter.SetProperty("Count", 4);
    EXPECT_TRUE(counter.HasProperty("Count"));
    EXPECT_TRUE(counter.HasMethod("Count"));
    EXPECT_EQ(counter.GetProperty("Count"), FB::variant(4));
    // The "Count" method doubles the count, so 4 reads as 8 through Invoke while the property
    // still reads 4.
    EXPECT_EQ(counter.Invoke("Count", {}), FB::variant(8));
    // The repeated "Count" appears once in the names list, at the property's position.
    EXPECT_EQ(counter.getMemberNames(), (std::vector<std::string>{"Count", "Label", "Add"}));
    EXPECT_THROW(counter.SetProperty("Label", "x"), FB::invalid_member);
    EXPECT_THROW(counter.Invoke("Add", {"x"}), FB::invalid_arguments);
}

TEST(JSAPIAutoClassTable, ADerivedClassAddsToItsBaseAndLeavesTheBaseAlone)
{
    // The derived class comes first, so its table is built before the base class has an object.
    VXStepCounter step;
    VXCounter plain;
    EXPECT_EQ(step.getMemberList(), kStepCounterNames);
    EXPECT_EQ(plain.getMemberList(), kCounterNames);

    // The derived "Add" row calls AddSteps: 2 steps of 10 give 20, while the plain counter adds 2.
    EXPECT_EQ(step.Invoke("Add", {2}), FB::variant(20));
    EXPECT_EQ(plain.Invoke("Add", {2}), FB::variant(2));
    step.SetProperty("Label", "renamed");
    EXPECT_EQ(step.GetProperty("Label"), FB::variant("renamed"));
    EXPECT_THROW(plain.SetProperty("Label", "renamed"), FB::invalid_member);
    EXPECT_FALSE(plain.HasProperty("Step"));
    EXPECT_EQ(step.GetProperty("Step"), FB::variant(10));
}

// Registrations made on one object change only that object. "Label" becomes read-write in place,
// "Add" is replaced and "Reset" is appended, yet other and a new VXCounter still show the class
// table unchanged.
TEST(JSAPIAutoClassTable, NamesAnObjectAddsForItselfStayWithThatObject)
{
    VXCounter own;
    VXCounter other;
    own.registerMethod("Reset",
                       [&own](const FB::VariantList&)
                       {
                           own.SetCount(0);
                           return FB::variant(true);
                       });
    own.registerProperty(
        "Label", [] { return FB::variant("own"); }, [](const FB::variant&) {});
    // Replaces the class's "Add" row for this object only; Invoke then returns -1 and the count
    // stays at 0.
    own.registerMethod("Add", [](const FB::VariantList&) { return FB::variant(-1); });

    std::vector<FB::JSAPIAuto::MemberInfo> ownNames = kCounterNames;
    ownNames[1].kind = Kind::ReadWriteProperty;
    ownNames.push_back({"Reset", Kind::Method});
    EXPECT_EQ(own.getMemberList(), ownNames);
    EXPECT_EQ(own.GetProperty("Label"), FB::variant("own"));
    EXPECT_EQ(own.Invoke("Add", {1}), FB::variant(-1));
    own.SetProperty("Count", 6);
    EXPECT_EQ(own.Invoke("Reset", {}), FB::variant(true));
    EXPECT_EQ(own.GetProperty("Count"), FB::variant(0));

    EXPECT_EQ(other.getMemberList(), kCounterNames);
    EXPECT_FALSE(other.HasMethod("Reset"));
    EXPECT_EQ(other.GetProperty("Label"), FB::variant("counter"));
    EXPECT_EQ(other.Invoke("Add", {1}), FB::variant(1));
    EXPECT_EQ(VXCounter().getMemberList(), kCounterNames);
}

} // namespace

namespace
{

// Each row of a class table carries the script types of the member serving it: the reference of
// the object model is written from them.
TEST(JSAPIAutoClassTable, RowsRecordTheScriptTypesOfTheirMembers)
{
    // One entry per row of VXStepCounter's table. declaredByBase says whether the row's function
    // comes from VXCounter or from VXStepCounter.
    struct Expected
    {
        std::string name;
        std::string result;
        std::vector<std::string> parameters;
        bool declaredByBase;
    };
    const Expected expected[] = {
        {"Count", "number", {"number"}, true},
        {"Label", "string", {"string"}, false},
        {"Add", "number", {"number"}, false},
        {"Count", "number", {}, true},
        {"Step", "number", {}, false},
    };
    VXStepCounter counter;
    // A property row records the getter's result type and the setter's parameter, so "Count" is
    // number with {"number"}, while read-only "Step" has no parameters.
    const auto& rows = counter.getMemberRows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].signature.result, expected[i].result);
        EXPECT_EQ(rows[i].signature.parameters, expected[i].parameters);
        // declaringClass may carry a namespace qualifier, so only the text after the last ':' is
        // compared. When there is no ':', rfind gives npos and npos + 1 wraps to 0, keeping the
        // whole name.
        const std::string owner = rows[i].signature.declaringClass;
        EXPECT_EQ(owner.substr(owner.rfind(':') + 1),
                  expected[i].declaredByBase ? "VXCounter" : "VXStepCounter");
    }
}

// A reference or const is ignored, so const double& maps like double. An optional adds "?", a list
// adds "[]", and a shared pointer to a scripting class gives that class's name.
TEST(ScriptSignature, MapsCppTypesToTheTypesAPageSees)
{
    const std::pair<std::string, std::string> cases[] = {
        {FB::scriptTypeName<bool>(), "boolean"},
        {FB::scriptTypeName<int>(), "number"},
        {FB::scriptTypeName<const double&>(), "number"},
        {FB::scriptTypeName<const std::string&>(), "string"},
        {FB::scriptTypeName<void>(), "void"},
        {FB::scriptTypeName<FB::variant>(), "any"},
        {FB::scriptTypeName<FB::VariantList>(), "any[]"},
        {FB::scriptTypeName<FB::CatchAll>(), "...any"},
        {FB::scriptTypeName<FB::JSAPIPtr>(), "object"},
        {FB::scriptTypeName<std::optional<int>>(), "number?"},
        {FB::scriptTypeName<std::vector<std::string>>(), "string[]"},
        {FB::scriptTypeName<const boost::shared_ptr<FB::JSAPIAuto>&>(), "FB::JSAPIAuto"},
    };
    for (const auto& [got, expected] : cases)
        EXPECT_EQ(got, expected);
}

TEST(ScriptSignature, AFunctionObjectLeavesOutTheObjectACallIsMadeOn)
{
    const auto fixed = [](VXCounter& self, double by) { return self.GetCount() + by > 0; };
    // A first parameter of the class type is taken as the object the call is made on. It is left
    // out of parameters, and declaringClass stays empty for a function object.
    const FB::ScriptSignature withSelf = FB::callableSignature<VXCounter, decltype(fixed)>();
    EXPECT_EQ(withSelf.result, "boolean");
    EXPECT_EQ(withSelf.parameters, std::vector<std::string>{"number"});
    EXPECT_EQ(withSelf.declaringClass, "");

    const auto plain = [](const std::string& text) { return static_cast<int>(text.size()); };
    EXPECT_EQ((FB::callableSignature<VXCounter, decltype(plain)>().parameters),
              std::vector<std::string>{"string"});

    // A generic call operator has no types to record.
    const auto generic = [](auto& self) { return self.GetCount(); };
    // A generic lambda has no fixed parameter or result types, so the result falls back to "any".
    EXPECT_EQ((FB::callableSignature<VXCounter, decltype(generic)>().result), "any");
}

} // namespace

// A class the registering code only declares, as two scripting classes that hand out each
// other's objects keep their sources apart; it is defined below the class that returns it.
class VXDeclaredPart;

// Lets a table row name VXDeclaredPart and hand out its objects while the class is still only
// declared. name supplies the script type name, and object converts a pointer to FB::JSAPIPtr.
template <> struct FB::DeclaredScriptClass<VXDeclaredPart>
{
    static constexpr const char* name = "VXDeclaredPart";
    static FB::JSAPIPtr object(const boost::shared_ptr<VXDeclaredPart>& part);
};

namespace
{

class VXPartHolder : public FB::JSAPIAuto
{
public:
    VXPartHolder()
    {
        // The "Part" row can be built here because only the DeclaredScriptClass specialization is
        // needed; VXDeclaredPart is still incomplete at this point.
        registerClassMembers<VXPartHolder>([](auto& r) { r.Get("Part", &VXPartHolder::GetPart); });
    }
    boost::shared_ptr<VXDeclaredPart> GetPart() const { return m_part; }
    boost::shared_ptr<VXDeclaredPart> m_part;
};

} // namespace

class VXDeclaredPart : public FB::JSAPIAuto
{
};

FB::JSAPIPtr
FB::DeclaredScriptClass<VXDeclaredPart>::object(const boost::shared_ptr<VXDeclaredPart>& part)
{
    // Converting to FB::JSAPIPtr needs VXDeclaredPart to be a complete type, which is why this
    // definition comes after the class.
    return part;
}

TEST(DeclaredScriptClass, RowsNameTheClassAndHandOutItsObjects)
{
    VXPartHolder holder;
    ASSERT_EQ(holder.getMemberRows().size(), 1u);
    EXPECT_EQ(holder.getMemberRows()[0].signature.result, "VXDeclaredPart");
    // The recorded result type must equal FB::detail::className for the class as well as the
    // literal name.
    EXPECT_EQ(holder.getMemberRows()[0].signature.result, FB::detail::className<VXDeclaredPart>());

    // An empty m_part reads as a null variant; once set, the read returns the same object.
    EXPECT_TRUE(holder.GetProperty("Part").is_null());
    holder.m_part = boost::make_shared<VXDeclaredPart>();
    const FB::variant part = holder.GetProperty("Part");
    EXPECT_EQ(part.convert_cast<boost::shared_ptr<VXDeclaredPart>>(), holder.m_part);
}

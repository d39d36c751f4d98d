/*
 * Checks that FB::SimpleJSObject acts as a script array, a plain object and a callable. An array's
 * length grows when an index past the end is written and shrinks when length is set, and indexes
 * may be given as numbers or as strings. A plain object keeps its property names in the order they
 * were first set. A function runs its C++ callback on Invoke, and an object passes Invoke on to
 * the function held in the named property.
 */
#include <firebreath/SimpleJSObject.h>
#include <gtest/gtest.h>

namespace
{

TEST(SimpleJSObject, ArrayHasLengthAndIndexes)
{
    auto array = FB::SimpleJSObject::makeArray({"a", 2});
    EXPECT_TRUE(array->isArray());
    EXPECT_EQ(array->GetProperty("length"), FB::variant(2));
    EXPECT_EQ(array->GetProperty(0), FB::variant("a"));
    EXPECT_EQ(array->GetProperty("1"), FB::variant(2));
    EXPECT_TRUE(array->GetProperty(5).empty());
    EXPECT_TRUE(array->HasProperty("1"));
    EXPECT_FALSE(array->HasProperty("2"));

    // Writing index 3 of a two-element array leaves a hole at index 2, which reads back as empty,
    // and makes length 4; push then appends at index 4.
    array->SetProperty(3, true);
    EXPECT_EQ(array->GetProperty("length"), FB::variant(4));
    EXPECT_TRUE(array->GetProperty(2).empty());
    array->push(9);
    EXPECT_EQ(array->GetProperty(4), FB::variant(9));
    // Setting length to 1 drops every element after the first.
    array->SetProperty("length", 1);
    EXPECT_EQ(array->elements(), (FB::VariantList{"a"}));
    EXPECT_THROW(array->SetProperty(-1, 0), FB::script_error);
}

TEST(SimpleJSObject, ObjectKeepsPropertiesInOrder)
{
    auto object = FB::SimpleJSObject::makeObject();
    EXPECT_FALSE(object->isArray());
    object->SetProperty("b", 1);
    object->SetProperty("a", 2);
    object->SetProperty("b", 3);
    EXPECT_EQ(object->getMemberNames(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(object->GetProperty("b"), FB::variant(3));
    EXPECT_TRUE(object->GetProperty("missing").empty());
    EXPECT_FALSE(object->HasProperty("missing"));
}

TEST(SimpleJSObject, FunctionsAndMethodsAreInvoked)
{
    int calls = 0;
    auto function = FB::SimpleJSObject::makeFunction(
        [&calls](const FB::VariantList& args)
        {
            ++calls;
            return FB::variant(static_cast<int>(args.size()));
        });
    EXPECT_EQ(function->Invoke("", {1, 2}), FB::variant(2));

    auto object = FB::SimpleJSObject::makeObject();
    object->SetProperty("count", function);
    object->SetProperty("value", 1);
    EXPECT_EQ(object->Invoke("count", {1}), FB::variant(1));
    EXPECT_EQ(calls, 2);
    // On a plain object, Invoke throws for an empty method name, for a missing property and for a
    // property that holds no function.
    EXPECT_THROW(object->Invoke("", {}), FB::script_error);
    EXPECT_THROW(object->Invoke("missing", {}), FB::script_error);
    EXPECT_THROW(object->Invoke("value", {}), FB::script_error);
}

} // namespace

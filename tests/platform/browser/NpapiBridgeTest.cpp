/*
 * Drives NPN_Evaluate and the NPRuntime object calls from the browser's function table against a
 * real ScriptHeap, as a plug-in would. The instance's evaluator is set to NpapiBridge::evaluate on
 * that heap, so scripts given to the table's evaluate run in the page and their results come back
 * as NPVariants. NpapiFunctions::LiveObjects is sampled before and after an inner block, and
 * NpapiBridge::LivePageObjects is checked once the variants and the window are released, so an
 * object still held changes a count.
 */
#include <browser/NpapiBridge.h>
#include <browser/NpapiFunctions.h>
#include <browser/ScriptHeap.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

using gavrona::browser::NpapiBridge;
using gavrona::browser::NpapiFunctions;
using gavrona::browser::NpapiInstanceData;
using gavrona::browser::ScriptHeap;

// The tests call through the same function table a plug-in receives.
const NPNetscapeFuncs& browser()
{
    return *NpapiFunctions::Table();
}

// One readable string per variant type, so each expected result is a single literal; "?" covers a
// type outside the listed ones.
std::string describe(const NPVariant& value)
{
    switch (value.type)
    {
    case NPVariantType_Void:
        return "void";
    case NPVariantType_Null:
        return "null";
    case NPVariantType_Bool:
        return value.value.boolValue ? "bool true" : "bool false";
    case NPVariantType_Int32:
        return "int " + std::to_string(value.value.intValue);
    case NPVariantType_Double:
        // std::to_string prints six decimals, hence "double 2147483648.000000" in the cases.
        return "double " + std::to_string(value.value.doubleValue);
    case NPVariantType_String:
        // The NPString is not null-terminated, so its length is passed explicitly.
        return "string " + std::string(value.value.stringValue.UTF8Characters,
                                       value.value.stringValue.UTF8Length);
    case NPVariantType_Object:
        return "object";
    }
    return "?";
}

// A plug-in's NPN_Evaluate runs in the page's heap: values come back as NPVariants, errors as
// false, and the arrays and objects it makes are the page's own, which the plug-in fills and
// the page then reads; every object goes back when the plug-in lets it go.
TEST(NpapiBridgeTest, EvaluateRunsThePluginsScriptInThePage)
{
    const std::size_t before = NpapiFunctions::LiveObjects();
    {
        ScriptHeap heap(nullptr);
        NpapiInstanceData instance("UA/1.0", "");
        // The lambda captures the heap by reference; both live in this block, so the heap outlives
        // every evaluate call.
        instance.setEvaluator([&heap](const std::string& script, NPVariant& result)
                              { return NpapiBridge::evaluate(heap, script, result); });
        NPP npp = instance.npp();
        NPObject* window = nullptr;
        ASSERT_EQ(NPERR_NO_ERROR, browser().getvalue(npp, NPNVWindowNPObject, &window));
        const auto evaluate = [npp, window](const std::string& script, NPVariant& result)
        {
            // The NPString points into script, which stays alive for the whole call.
            NPString text{script.c_str(), static_cast<uint32_t>(script.size())};
            return browser().evaluate(npp, window, &text, &result);
        };

        // 2147483648 does not fit in an int32 and comes back as a double; a statement with no
        // value gives void; the last two scripts make evaluate return false.
        const struct
        {
            const char* script;
            const char* value; // nullptr: the script fails
        } cases[] = {
            {"1 + 2", "int 3"},
            {"2147483648", "double 2147483648.000000"},
            {"'t\\u00e9'", "string t\xC3\xA9"},
            {"null", "null"},
            {"var x = 1;", "void"},
            {"1 < 2", "bool true"},
            {"syntax error here", nullptr},
            {"throw new Error('no')", nullptr},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.script);
            NPVariant result;
            // Only successful results are described and released; a failed evaluate leaves result
            // unread.
            ASSERT_EQ(c.value != nullptr, evaluate(c.script, result));
            if (c.value)
            {
                EXPECT_EQ(c.value, describe(result));
                browser().releasevariantvalue(&result);
            }
        }

        NPVariant list;
        NPVariant record;
        ASSERT_TRUE(evaluate("[]", list));
        ASSERT_TRUE(evaluate("({})", record));
        ASSERT_TRUE(NPVARIANT_IS_OBJECT(list) && NPVARIANT_IS_OBJECT(record));
        NPVariant value;
        STRINGZ_TO_NPVARIANT("two", value);
        EXPECT_TRUE(browser().setproperty(
            npp, list.value.objectValue, browser().getintidentifier(1), &value));
        EXPECT_TRUE(browser().setproperty(
            npp, record.value.objectValue, browser().getstringidentifier("k"), &list));
        // Two page objects stay alive while the plug-in holds the array and the record.
        EXPECT_EQ(2u, NpapiBridge::LivePageObjects());

        // The page sees what the plug-in put: the record holds the very array.
        duk_context* ctx = heap.context();
        // Pushing the record back onto the page's stack and encoding it as JSON shows the array
        // under k, with index 0 a hole written as null and index 1 holding "two".
        NpapiBridge::push(ctx, record);
        duk_json_encode(ctx, -1);
        EXPECT_STREQ("{\"k\":[null,\"two\"]}", duk_get_string(ctx, -1));
        duk_pop(ctx);
        NPIdentifier* names = nullptr;
        uint32_t count = 0;
        ASSERT_TRUE(browser().enumerate(npp, record.value.objectValue, &names, &count));
        ASSERT_EQ(1u, count);
        EXPECT_EQ(browser().getstringidentifier("k"), names[0]);
        // The identifier array from enumerate belongs to the caller and goes back through memfree.
        browser().memfree(names);
        NPVariant length;
        ASSERT_TRUE(browser().getproperty(
            npp, list.value.objectValue, browser().getstringidentifier("length"), &length));
        // Setting index 1 gave the array length 2.
        EXPECT_EQ("int 2", describe(length));

        browser().releasevariantvalue(&list);
        browser().releasevariantvalue(&record);
        browser().releaseobject(window);
        EXPECT_EQ(0u, NpapiBridge::LivePageObjects());
        // Called while the heap still exists, before the block ends and destroys it.
        heap.releasePending();
    }
    // Checked after the block, once the instance and the heap are gone.
    EXPECT_EQ(before, NpapiFunctions::LiveObjects());
}

} // namespace

// The NPAPI declarations against the layout a browser built with the published headers
// expects on x86_64: both function tables member by member, and the structures that cross.
#include <cstddef>
#include <gtest/gtest.h>
#include <npapi/npfunctions.h>

namespace
{

// One expected position of a member: its name for failure messages, where the compiler placed it,
// and where the published layout places it.
struct Member
{
    const char* name;
    // Filled with offsetof, so it reports what these headers actually produce on the machine
    // running the test.
    std::size_t offset;
    // The byte offset a browser built with the published headers uses for the same member.
    std::size_t published;
};

// Compares every entry with EXPECT rather than ASSERT, so one run reports every misplaced member
// instead of stopping at the first.
void expectLayout(const Member* members, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        // Labels any failure inside this iteration with the member's name, because the two numbers
        // alone would not say which member moved.
        SCOPED_TRACE(members[i].name);
        EXPECT_EQ(members[i].offset, members[i].published);
    }
}

#if defined(__x86_64__)

// Both function tables open with two 16-bit fields, size at 0 and version at 2. On x86_64 the
// first function pointer then aligns to 8, which leaves 4 bytes of padding. Each later pointer
// follows 8 bytes on.
TEST(NpapiAbi, BrowserTableMembersLieWhereThePublishedTableHasThem)
{
    // Listed in declaration order. A member missing or reordered in the headers shifts every later
    // offset, so the first failing name shows where the tables part.
    const Member members[] = {
        {"size", offsetof(NPNetscapeFuncs, size), 0},
        {"version", offsetof(NPNetscapeFuncs, version), 2},
        {"geturl", offsetof(NPNetscapeFuncs, geturl), 8},
        {"posturl", offsetof(NPNetscapeFuncs, posturl), 16},
        {"requestread", offsetof(NPNetscapeFuncs, requestread), 24},
        {"newstream", offsetof(NPNetscapeFuncs, newstream), 32},
        {"write", offsetof(NPNetscapeFuncs, write), 40},
        {"destroystream", offsetof(NPNetscapeFuncs, destroystream), 48},
        {"status", offsetof(NPNetscapeFuncs, status), 56},
        {"uagent", offsetof(NPNetscapeFuncs, uagent), 64},
        {"memalloc", offsetof(NPNetscapeFuncs, memalloc), 72},
        {"memfree", offsetof(NPNetscapeFuncs, memfree), 80},
        {"memflush", offsetof(NPNetscapeFuncs, memflush), 88},
        {"reloadplugins", offsetof(NPNetscapeFuncs, reloadplugins), 96},
        {"getJavaEnv", offsetof(NPNetscapeFuncs, getJavaEnv), 104},
        {"getJavaPeer", offsetof(NPNetscapeFuncs, getJavaPeer), 112},
        {"geturlnotify", offsetof(NPNetscapeFuncs, geturlnotify), 120},
        {"posturlnotify", offsetof(NPNetscapeFuncs, posturlnotify), 128},
        {"getvalue", offsetof(NPNetscapeFuncs, getvalue), 136},
        {"setvalue", offsetof(NPNetscapeFuncs, setvalue), 144},
        {"invalidaterect", offsetof(NPNetscapeFuncs, invalidaterect), 152},
        {"invalidateregion", offsetof(NPNetscapeFuncs, invalidateregion), 160},
        {"forceredraw", offsetof(NPNetscapeFuncs, forceredraw), 168},
        {"getstringidentifier", offsetof(NPNetscapeFuncs, getstringidentifier), 176},
        {"getstringidentifiers", offsetof(NPNetscapeFuncs, getstringidentifiers), 184},
        {"getintidentifier", offsetof(NPNetscapeFuncs, getintidentifier), 192},
        {"identifierisstring", offsetof(NPNetscapeFuncs, identifierisstring), 200},
        {"utf8fromidentifier", offsetof(NPNetscapeFuncs, utf8fromidentifier), 208},
        {"intfromidentifier", offsetof(NPNetscapeFuncs, intfromidentifier), 216},
        {"createobject", offsetof(NPNetscapeFuncs, createobject), 224},
        {"retainobject", offsetof(NPNetscapeFuncs, retainobject), 232},
        {"releaseobject", offsetof(NPNetscapeFuncs, releaseobject), 240},
        {"invoke", offsetof(NPNetscapeFuncs, invoke), 248},
        {"invokeDefault", offsetof(NPNetscapeFuncs, invokeDefault), 256},
        {"evaluate", offsetof(NPNetscapeFuncs, evaluate), 264},
        {"getproperty", offsetof(NPNetscapeFuncs, getproperty), 272},
        {"setproperty", offsetof(NPNetscapeFuncs, setproperty), 280},
        {"removeproperty", offsetof(NPNetscapeFuncs, removeproperty), 288},
        {"hasproperty", offsetof(NPNetscapeFuncs, hasproperty), 296},
        {"hasmethod", offsetof(NPNetscapeFuncs, hasmethod), 304},
        {"releasevariantvalue", offsetof(NPNetscapeFuncs, releasevariantvalue), 312},
        {"setexception", offsetof(NPNetscapeFuncs, setexception), 320},
        {"pushpopupsenabledstate", offsetof(NPNetscapeFuncs, pushpopupsenabledstate), 328},
        {"poppopupsenabledstate", offsetof(NPNetscapeFuncs, poppopupsenabledstate), 336},
        {"enumerate", offsetof(NPNetscapeFuncs, enumerate), 344},
        {"pluginthreadasynccall", offsetof(NPNetscapeFuncs, pluginthreadasynccall), 352},
        {"construct", offsetof(NPNetscapeFuncs, construct), 360},
        {"getvalueforurl", offsetof(NPNetscapeFuncs, getvalueforurl), 368},
        {"setvalueforurl", offsetof(NPNetscapeFuncs, setvalueforurl), 376},
        {"getauthenticationinfo", offsetof(NPNetscapeFuncs, getauthenticationinfo), 384},
        {"scheduletimer", offsetof(NPNetscapeFuncs, scheduletimer), 392},
        {"unscheduletimer", offsetof(NPNetscapeFuncs, unscheduletimer), 400},
        {"popupcontextmenu", offsetof(NPNetscapeFuncs, popupcontextmenu), 408},
        {"convertpoint", offsetof(NPNetscapeFuncs, convertpoint), 416},
        {"handleevent", offsetof(NPNetscapeFuncs, handleevent), 424},
        {"unfocusinstance", offsetof(NPNetscapeFuncs, unfocusinstance), 432},
        {"urlredirectresponse", offsetof(NPNetscapeFuncs, urlredirectresponse), 440},
        {"initasyncsurface", offsetof(NPNetscapeFuncs, initasyncsurface), 448},
        {"finalizeasyncsurface", offsetof(NPNetscapeFuncs, finalizeasyncsurface), 456},
        {"setcurrentasyncsurface", offsetof(NPNetscapeFuncs, setcurrentasyncsurface), 464},
    };
    // The count comes from the array's size, so adding a row needs no other change.
    expectLayout(members, sizeof members / sizeof members[0]);
    // The last member starts at 464 and adds 8 bytes, giving 472. This size is what the table's
    // size field carries, and a plug-in may check it before reading members.
    EXPECT_EQ(sizeof(NPNetscapeFuncs), 472u);
}

// The table the plug-in fills for the browser. The 16-bit size and version are followed by
// pointers from offset 8 in steps of 8.
TEST(NpapiAbi, PluginTableMembersLieWhereThePublishedTableHasThem)
{
    const Member members[] = {
        {"size", offsetof(NPPluginFuncs, size), 0},
        {"version", offsetof(NPPluginFuncs, version), 2},
        {"newp", offsetof(NPPluginFuncs, newp), 8},
        {"destroy", offsetof(NPPluginFuncs, destroy), 16},
        {"setwindow", offsetof(NPPluginFuncs, setwindow), 24},
        {"newstream", offsetof(NPPluginFuncs, newstream), 32},
        {"destroystream", offsetof(NPPluginFuncs, destroystream), 40},
        {"asfile", offsetof(NPPluginFuncs, asfile), 48},
        {"writeready", offsetof(NPPluginFuncs, writeready), 56},
        {"write", offsetof(NPPluginFuncs, write), 64},
        {"print", offsetof(NPPluginFuncs, print), 72},
        {"event", offsetof(NPPluginFuncs, event), 80},
        {"urlnotify", offsetof(NPPluginFuncs, urlnotify), 88},
        {"javaClass", offsetof(NPPluginFuncs, javaClass), 96},
        {"getvalue", offsetof(NPPluginFuncs, getvalue), 104},
        {"setvalue", offsetof(NPPluginFuncs, setvalue), 112},
        {"gotfocus", offsetof(NPPluginFuncs, gotfocus), 120},
        {"lostfocus", offsetof(NPPluginFuncs, lostfocus), 128},
        {"urlredirectnotify", offsetof(NPPluginFuncs, urlredirectnotify), 136},
        {"clearsitedata", offsetof(NPPluginFuncs, clearsitedata), 144},
        {"getsiteswithdata", offsetof(NPPluginFuncs, getsiteswithdata), 152},
        {"didComposite", offsetof(NPPluginFuncs, didComposite), 160},
    };
    expectLayout(members, sizeof members / sizeof members[0]);
    // The last member starts at 160 and adds 8 bytes, giving 168.
    EXPECT_EQ(sizeof(NPPluginFuncs), 168u);
}

// Checks the structures handed across by pointer, sampling members where padding or alignment
// decides the offset rather than the whole of each structure.
TEST(NpapiAbi, ValuesObjectsAndWindowsHaveThePublishedLayout)
{
    // Examples: NPVariant puts its 4-byte type at 0, then aligns its union to 8. NPClass puts its
    // 32-bit version at 0, then function pointers from 8, so invoke, the fifth pointer, lands at 8
    // + 4 × 8 = 40. NPWindow puts its window pointer at 0, then x at 8 and width at 16.
    const Member members[] = {
        {"NPVariant.type", offsetof(NPVariant, type), 0},
        {"NPVariant.value", offsetof(NPVariant, value), 8},
        {"NPString.UTF8Length", offsetof(NPString, UTF8Length), 8},
        {"NPObject._class", offsetof(NPObject, _class), 0},
        {"NPObject.referenceCount", offsetof(NPObject, referenceCount), 8},
        {"NPClass.allocate", offsetof(NPClass, allocate), 8},
        {"NPClass.invoke", offsetof(NPClass, invoke), 40},
        {"NPClass.enumerate", offsetof(NPClass, enumerate), 88},
        {"NPClass.construct", offsetof(NPClass, construct), 96},
        {"NPP_t.ndata", offsetof(NPP_t, ndata), 8},
        {"NPWindow.x", offsetof(NPWindow, x), 8},
        {"NPWindow.width", offsetof(NPWindow, width), 16},
        {"NPWindow.clipRect", offsetof(NPWindow, clipRect), 24},
        {"NPWindow.ws_info", offsetof(NPWindow, ws_info), 32},
        {"NPWindow.type", offsetof(NPWindow, type), 40},
    };
    expectLayout(members, sizeof members / sizeof members[0]);
    // 8 bytes hold type and padding, and 16 hold the union's largest member, a string pointer plus
    // its 32-bit length padded to 8: 24 in all.
    EXPECT_EQ(sizeof(NPVariant), 24u);
    // An 8-byte class pointer plus a 32-bit count, padded to 16.
    EXPECT_EQ(sizeof(NPObject), 16u);
    // The version slot plus twelve pointers: 8 + 12 × 8 = 104.
    EXPECT_EQ(sizeof(NPClass), 104u);
    // The last member, type, starts at 40 and occupies 4 bytes, padded to 48.
    EXPECT_EQ(sizeof(NPWindow), 48u);
}

#endif

// Compiled on every architecture, unlike the layout tests. These numbers cross the boundary as
// plain integers, so any difference makes the browser and the plug-in answer each other's
// questions about the wrong variable.
TEST(NpapiAbi, VariableNumbersAreThePublishedOnes)
{
    EXPECT_EQ(NPPVpluginNameString, 1);
    EXPECT_EQ(NPPVpluginDescriptionString, 2);
    EXPECT_EQ(NPPVpluginWindowBool, 3);
    EXPECT_EQ(NPPVpluginNeedsXEmbed, 14);
    EXPECT_EQ(NPPVpluginScriptableNPObject, 15);
    EXPECT_EQ(NPNVxDisplay, 1);
    EXPECT_EQ(NPNVToolkit, 13);
    EXPECT_EQ(NPNVWindowNPObject, 15);
    EXPECT_EQ(NPNVPluginElementNPObject, 16);
    EXPECT_EQ(NPNVSupportsWindowless, 17);
    EXPECT_EQ(NPNVdocumentOrigin, 22);
    // The host checks the class version against the versions that add enumerate and construct
    // before calling either, so this value decides whether those slots are read.
    EXPECT_EQ(NP_CLASS_STRUCT_VERSION, 3);
    EXPECT_EQ(NPVariantType_Object, 6);
}

} // namespace

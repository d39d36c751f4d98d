#include <KoBase/PltxArray.h>
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfo.h>
#include <KoElement/PltxFieldInfos.h>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>

using PLTX::PltxFieldInfo;

namespace
{
// The library a function's code lives in.
std::string libraryOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}
} // namespace

// Field infos cross from the element library into the plug-in's own arrays by value, built,
// copied, assigned and destroyed only through the element library's exported members.
TEST(ExportedContainers, FieldInfosCrossTheLibraryBoundaryByValue)
{
    using Assign = const PltxFieldInfo& (PltxFieldInfo::*)(const PltxFieldInfo&);
    Assign assign = &PltxFieldInfo::operator=;
    void* raw = nullptr;
    static_assert(sizeof(assign) >= sizeof(raw));
    std::memcpy(&raw, &assign, sizeof(raw));
    EXPECT_NE(std::string::npos, libraryOf(raw).find("KoElement"));

    PLTX::PltxFieldInfos infos;
    PltxFieldInfo first;
    first.name = PLTX::PltxUnicodeString("Height");
    first.foreignName = PLTX::PltxUnicodeString("H");
    first.fieldType = static_cast<decltype(first.fieldType)>(1);
    infos.Add(first);

    PLTX::PltxArray<PltxFieldInfo> copies;
    copies.Add(infos.GetAt(0));
    copies.Add(copies.GetAt(0)); // a copy of a copy
    PltxFieldInfo assigned;
    assigned = copies.GetAt(1);
    assigned = assigned; // self-assignment keeps it
    EXPECT_EQ(PLTX::PltxUnicodeString("Height"), assigned.name);
    EXPECT_EQ(PLTX::PltxUnicodeString("H"), assigned.foreignName);
    EXPECT_EQ(1, static_cast<int>(assigned.fieldType));

    first.name = PLTX::PltxUnicodeString("Changed");
    EXPECT_EQ(PLTX::PltxUnicodeString("Height"), copies.GetAt(0).name) << "copies are independent";
    EXPECT_THROW(copies.GetAt(2), std::out_of_range);

    PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine> defines;
    PLTX::PltxFeature::PltxFieldDefine define;
    define.name = PLTX::PltxUnicodeString("Name");
    defines.Add(define);
    PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine> copied(defines);
    EXPECT_EQ(PLTX::PltxUnicodeString("Name"), copied.GetAt(0).name);
}

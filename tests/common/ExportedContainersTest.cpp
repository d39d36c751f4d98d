#include <KoBase/PltxArray.h>
#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfo.h>
#include <KoElement/PltxFieldInfos.h>
#include <KoGeometry3D/QZSubText3D.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoToolkit/QZColorValue3D.h>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <memory>
#include <string>

using PLTX::PltxFieldInfo;

// These members come from the plug-in library, never from an instance of this test's own.
extern template PLTX::PltxArray<QZR::QZSubText3D>::PltxArray(
    const PLTX::PltxArray<QZR::QZSubText3D>&);
extern template PLTX::PltxArray<QZR::QZSubText3D>&
PLTX::PltxArray<QZR::QZSubText3D>::operator=(const PLTX::PltxArray<QZR::QZSubText3D>&);
extern template PLTX::PltxArray<QZR::QZSubText3D>::~PltxArray();
extern template QZR::QZSubText3D& PLTX::PltxArray<QZR::QZSubText3D>::operator[](uint32_t);
extern template PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>::PltxList(
    const PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>&);
extern template PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>::~PltxList();
extern template PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>::PltxDict(
    const PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>&);
extern template PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>::~PltxDict();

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

// The path of the loaded plug-in library; empty when it is not loaded.
std::string pluginLibraryPath()
{
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("npGavronaOrvalon") == std::string::npos)
                return 0;
            *static_cast<std::string*>(data) = name;
            return 1;
        },
        &found);
    return found;
}

// The readable form of a mangled symbol name; empty when it does not demangle.
std::string demangle(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string();
}

struct ExportedSymbol
{
    const char* readable;
    const char* mangled;
};

#define PLTX_ARRAY(T) "PLTX::PltxArray<" T ">"
#define PLTX_LIST(T) "PLTX::PltxList<" T ">"

// Members the plug-in library defines and exports for the engine.
const ExportedSymbol kExported[] = {
    // Arrays of colours and quaternions: copy, assignment, destruction.
    {PLTX_ARRAY("QZR::QZColorValue3D") "::PltxArray(" PLTX_ARRAY("QZR::QZColorValue3D") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR14QZColorValue3DEEC1ERKS3_"},
    {PLTX_ARRAY("QZR::QZColorValue3D") "::operator=(" PLTX_ARRAY("QZR::QZColorValue3D") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR14QZColorValue3DEEaSERKS3_"},
    {PLTX_ARRAY("QZR::QZColorValue3D") "::~PltxArray()",
     "_ZN4PLTX9PltxArrayIN3QZR14QZColorValue3DEED1Ev"},
    {PLTX_ARRAY("QZR::QZQuaternion4d") "::PltxArray(" PLTX_ARRAY("QZR::QZQuaternion4d") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR14QZQuaternion4dEEC1ERKS3_"},
    {PLTX_ARRAY("QZR::QZQuaternion4d") "::operator=(" PLTX_ARRAY("QZR::QZQuaternion4d") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR14QZQuaternion4dEEaSERKS3_"},
    {PLTX_ARRAY("QZR::QZQuaternion4d") "::~PltxArray()",
     "_ZN4PLTX9PltxArrayIN3QZR14QZQuaternion4dEED1Ev"},
    // Array of 3D sub-texts: also indexing.
    {PLTX_ARRAY("QZR::QZSubText3D") "::PltxArray(" PLTX_ARRAY("QZR::QZSubText3D") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR11QZSubText3DEEC1ERKS3_"},
    {PLTX_ARRAY("QZR::QZSubText3D") "::operator=(" PLTX_ARRAY("QZR::QZSubText3D") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR11QZSubText3DEEaSERKS3_"},
    {PLTX_ARRAY("QZR::QZSubText3D") "::~PltxArray()",
     "_ZN4PLTX9PltxArrayIN3QZR11QZSubText3DEED1Ev"},
    {PLTX_ARRAY("QZR::QZSubText3D") "::operator[](unsigned int)",
     "_ZN4PLTX9PltxArrayIN3QZR11QZSubText3DEEixEj"},
    {PLTX_ARRAY("QZR::QZSubText3D") "::operator[](unsigned int) const",
     "_ZNK4PLTX9PltxArrayIN3QZR11QZSubText3DEEixEj"},
    // Array of download requests: also the size and indexing.
    {PLTX_ARRAY("QZR::QZGeoSpatialDownloadRequest") "::PltxArray(" PLTX_ARRAY(
         "QZR::QZGeoSpatialDownloadRequest") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR27QZGeoSpatialDownloadRequestEEC1ERKS3_"},
    {PLTX_ARRAY("QZR::QZGeoSpatialDownloadRequest") "::operator=(" PLTX_ARRAY(
         "QZR::QZGeoSpatialDownloadRequest") " const&)",
     "_ZN4PLTX9PltxArrayIN3QZR27QZGeoSpatialDownloadRequestEEaSERKS3_"},
    {PLTX_ARRAY("QZR::QZGeoSpatialDownloadRequest") "::~PltxArray()",
     "_ZN4PLTX9PltxArrayIN3QZR27QZGeoSpatialDownloadRequestEED1Ev"},
    {PLTX_ARRAY("QZR::QZGeoSpatialDownloadRequest") "::GetSize() const",
     "_ZNK4PLTX9PltxArrayIN3QZR27QZGeoSpatialDownloadRequestEE7GetSizeEv"},
    {PLTX_ARRAY("QZR::QZGeoSpatialDownloadRequest") "::operator[](unsigned int)",
     "_ZN4PLTX9PltxArrayIN3QZR27QZGeoSpatialDownloadRequestEEixEj"},
    // Lists of download requests: copy, assignment, destruction.
    {PLTX_LIST("QZR::QZGeoSpatialDownloadRequest") "::PltxList(" PLTX_LIST(
         "QZR::QZGeoSpatialDownloadRequest") " const&)",
     "_ZN4PLTX8PltxListIN3QZR27QZGeoSpatialDownloadRequestEEC1ERKS3_"},
    {PLTX_LIST("QZR::QZGeoSpatialDownloadRequest") "::operator=(" PLTX_LIST(
         "QZR::QZGeoSpatialDownloadRequest") " const&)",
     "_ZN4PLTX8PltxListIN3QZR27QZGeoSpatialDownloadRequestEEaSERKS3_"},
    {PLTX_LIST("QZR::QZGeoSpatialDownloadRequest") "::~PltxList()",
     "_ZN4PLTX8PltxListIN3QZR27QZGeoSpatialDownloadRequestEED1Ev"},
    {PLTX_LIST("QZR::QZMapDownloadRequest") "::PltxList(" PLTX_LIST(
         "QZR::QZMapDownloadRequest") " const&)",
     "_ZN4PLTX8PltxListIN3QZR20QZMapDownloadRequestEEC1ERKS3_"},
    {PLTX_LIST("QZR::QZMapDownloadRequest") "::operator=(" PLTX_LIST(
         "QZR::QZMapDownloadRequest") " const&)",
     "_ZN4PLTX8PltxListIN3QZR20QZMapDownloadRequestEEaSERKS3_"},
    {PLTX_LIST("QZR::QZMapDownloadRequest") "::~PltxList()",
     "_ZN4PLTX8PltxListIN3QZR20QZMapDownloadRequestEED1Ev"},
    // Dictionaries of bitmap strokes and of colours: copy, assignment, destruction.
    {"PLTX::PltxDict<int, QZR::QZBitmapStroke*, std::less<int> >::PltxDict(PLTX::PltxDict<int, "
     "QZR::QZBitmapStroke*, std::less<int> > const&)",
     "_ZN4PLTX8PltxDictIiPN3QZR14QZBitmapStrokeESt4lessIiEEC1ERKS6_"},
    {"PLTX::PltxDict<int, QZR::QZBitmapStroke*, std::less<int> >::operator=(PLTX::PltxDict<int, "
     "QZR::QZBitmapStroke*, std::less<int> > const&)",
     "_ZN4PLTX8PltxDictIiPN3QZR14QZBitmapStrokeESt4lessIiEEaSERKS6_"},
    {"PLTX::PltxDict<int, QZR::QZBitmapStroke*, std::less<int> >::~PltxDict()",
     "_ZN4PLTX8PltxDictIiPN3QZR14QZBitmapStrokeESt4lessIiEED1Ev"},
    {"PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D, "
     "std::less<PLTX::PltxUnicodeString> >::PltxDict(PLTX::PltxDict<PLTX::PltxUnicodeString, "
     "QZR::QZColorValue3D, std::less<PLTX::PltxUnicodeString> > const&)",
     "_ZN4PLTX8PltxDictINS_17PltxUnicodeStringEN3QZR14QZColorValue3DESt4lessIS1_EEC1ERKS6_"},
    {"PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D, "
     "std::less<PLTX::PltxUnicodeString> >::operator=(PLTX::PltxDict<PLTX::PltxUnicodeString, "
     "QZR::QZColorValue3D, std::less<PLTX::PltxUnicodeString> > const&)",
     "_ZN4PLTX8PltxDictINS_17PltxUnicodeStringEN3QZR14QZColorValue3DESt4lessIS1_EEaSERKS6_"},
    {"PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D, "
     "std::less<PLTX::PltxUnicodeString> >::~PltxDict()",
     "_ZN4PLTX8PltxDictINS_17PltxUnicodeStringEN3QZR14QZColorValue3DESt4lessIS1_EED1Ev"},
    // Whole-class instances export their constructors and destructor too.
    {PLTX_ARRAY("float") "::PltxArray()", "_ZN4PLTX9PltxArrayIfEC1Ev"},
    {PLTX_ARRAY("float") "::PltxArray(" PLTX_ARRAY("float") " const&)",
     "_ZN4PLTX9PltxArrayIfEC1ERKS1_"},
    {PLTX_ARRAY("float") "::~PltxArray()", "_ZN4PLTX9PltxArrayIfED1Ev"},
    {PLTX_LIST("unsigned int") "::PltxList()", "_ZN4PLTX8PltxListIjEC1Ev"},
    {PLTX_LIST("unsigned int") "::~PltxList()", "_ZN4PLTX8PltxListIjED1Ev"},
    {"PLTX::PltxDict<unsigned int, unsigned int, std::less<unsigned int> >::PltxDict()",
     "_ZN4PLTX8PltxDictIjjSt4lessIjEEC1Ev"},
    {"PLTX::PltxDict<unsigned int, unsigned int, std::less<unsigned int> >::~PltxDict()",
     "_ZN4PLTX8PltxDictIjjSt4lessIjEED1Ev"},
};

// Members the engine never calls on these instances, which the plug-in library leaves out.
const ExportedSymbol kNotExported[] = {
    {PLTX_ARRAY("QZR::QZColorValue3D") "::Add(QZR::QZColorValue3D const&)",
     "_ZN4PLTX9PltxArrayIN3QZR14QZColorValue3DEE3AddERKS2_"},
    {PLTX_LIST("QZR::QZMapDownloadRequest") "::AddTail(QZR::QZMapDownloadRequest const&)",
     "_ZN4PLTX8PltxListIN3QZR20QZMapDownloadRequestEE7AddTailERKS2_"},
};

#undef PLTX_ARRAY
#undef PLTX_LIST
} // namespace

// The engine finds each member of the instances by its full name in the plug-in library.
TEST(ExportedContainers, InstanceMembersAreExportedByTheirFullNames)
{
    const std::string path = pluginLibraryPath();
    ASSERT_FALSE(path.empty());
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, handle) << dlerror();

    for (const ExportedSymbol& symbol : kExported)
    {
        SCOPED_TRACE(symbol.readable);
        EXPECT_EQ(symbol.readable, demangle(symbol.mangled));
        void* address = dlsym(handle, symbol.mangled);
        ASSERT_NE(nullptr, address);
        EXPECT_NE(std::string::npos, libraryOf(address).find("npGavronaOrvalon"));
    }
    for (const ExportedSymbol& symbol : kNotExported)
    {
        SCOPED_TRACE(symbol.readable);
        EXPECT_EQ(symbol.readable, demangle(symbol.mangled));
        void* address = dlsym(handle, symbol.mangled);
        const std::string library = address ? libraryOf(address) : std::string();
        EXPECT_EQ(std::string::npos, library.find("npGavronaOrvalon"));
    }
    dlclose(handle);
}

// Engine values kept by value are copied, assigned, indexed and destroyed by the library's
// members; copies are independent of their source.
TEST(ExportedContainers, ValueInstancesCopyThroughTheLibrary)
{
    PLTX::PltxArray<QZR::QZSubText3D> texts;
    QZR::QZSubText3D text;
    text.SetText(PLTX::PltxUnicodeString("North"));
    text.SetAngle(90.0);
    texts.Add(text);
    PLTX::PltxArray<QZR::QZSubText3D> copied(texts);
    texts[0].SetAngle(45.0);
    EXPECT_DOUBLE_EQ(90.0, copied[0].GetAngle());
    PLTX::PltxArray<QZR::QZSubText3D> assigned;
    assigned = texts;
    EXPECT_EQ(PLTX::PltxUnicodeString("North"), assigned[0].GetText());
    EXPECT_DOUBLE_EQ(45.0, assigned[0].GetAngle());
    EXPECT_THROW(assigned[1], std::out_of_range);

    PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest> requests;
    QZR::QZGeoSpatialDownloadRequest request;
    request.SetURL(PLTX::PltxUnicodeString("http://127.0.0.1/scenes.xml"));
    requests.AddTail(request);
    PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest> requestCopies(requests);
    requests.RemoveAll();
    ASSERT_EQ(1, requestCopies.GetCount());
    EXPECT_EQ(PLTX::PltxUnicodeString("http://127.0.0.1/scenes.xml"),
              requestCopies.GetAt(requestCopies.GetHeadPosition()).GetURL());

    PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D> colours;
    colours.SetAt(PLTX::PltxUnicodeString("sea"), QZR::QZColorValue3D(0.f, 0.f, 1.f, 1.f));
    PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D> colourCopies(colours);
    colours.RemoveAll();
    QZR::QZColorValue3D sea;
    ASSERT_TRUE(colourCopies.Lookup(PLTX::PltxUnicodeString("sea"), sea));
    EXPECT_EQ(QZR::QZColorValue3D(0.f, 0.f, 1.f, 1.f), sea);
}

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

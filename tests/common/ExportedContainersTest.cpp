/*
 * Checks the plug-in shared library's exports of the container template instances that the engine
 * libraries link against. One test resolves a table of mangled member names with dlsym and
 * confirms that each comes from the plug-in, and that the names in a second table do not. Others
 * copy, assign and destroy engine values through those members and check that copies stay
 * independent. The last test reads the plug-in's ELF dynamic symbol table and demangles its
 * container members. It then compares them per instance, in both directions, with a hand-kept
 * import list.
 */
#include <ExportedContainers.h>
#include <KoBase/PltxArray.h>
#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxPoint.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxRect.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxVariant.h>
#include <KoBase3D/ModelBlock.h>
#include <KoBase3D/QZAnimationKey.h>
#include <KoBase3D/QZDynModelLODInfo.h>
#include <KoBase3D/QZModelDataPtr.h>
#include <KoBase3D/QZPlane.h>
#include <KoBase3D/QZQuaternion4d.h>
#include <KoBase3D/QZSubmeshLODInfo.h>
#include <KoBase3D/QZTextureUnitState.h>
#include <KoBase3D/QZVector3d.h>
#include <KoBase3D/QZVector4d.h>
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfo.h>
#include <KoElement/PltxFieldInfos.h>
#include <KoGeometry/QZFeatureClassDefn.h>
#include <KoGeometry/QZSubText.h>
#include <KoGeometry/UserFieldInfo.h>
#include <KoGeometry3D/QZSubText3D.h>
#include <KoMapServiceStub/QZCRSBound.h>
#include <KoMapServiceStub/QZMapDownloadRequest.h>
#include <KoMapServiceStub/QZTileDownloadedFunc.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoRender/GpuProgramType.h>
#include <KoRender/QZPalette.h>
#include <KoRender/QZPass.h>
#include <KoRender/QZROInstancePtr.h>
#include <KoRender/QZSortRenderObjectArray.h>
#include <KoRender/QZTerrainManager.h>
#include <KoScene/ExtendInfo.h>
#include <KoScene/FlyCameraState.h>
#include <KoScene/QZDataChangedFunc.h>
#include <KoScene/QZLayer3DDefine.h>
#include <KoScene/QZSegmentParam.h>
#include <KoStream/QZTileStorageLevelInfo.h>
#include <KoStream/RasterInfo.h>
#include <KoSymbol/Line3DSymToken.h>
#include <KoSymbol/QZLineSymbolBaseDrawer.h>
#include <KoSymbol/QZLineSymbolExt.h>
#include <KoSymbol/QZLineSymbolLib.h>
#include <KoSymbol/QZSymPoint.h>
#include <KoTheme3DBase/QZ3DGraphItem.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZContainer.h>
#include <KoToolkit/QZErrorObj.h>
#include <KoToolkit/QZFontKey.h>
#include <KoToolkit/QZHash.h>
#include <KoToolkit/QZLogItem.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <link.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using PLTX::PltxFieldInfo;

// These members come from the plug-in library, never from an instance of this test's own.
extern template PLTX::PltxArray<QZR::QZSubText3D>::PltxArray(
    const PLTX::PltxArray<QZR::QZSubText3D>&);
extern template PLTX::PltxArray<QZR::QZSubText3D>&
PLTX::PltxArray<QZR::QZSubText3D>::operator=(const PLTX::PltxArray<QZR::QZSubText3D>&);
extern template PLTX::PltxArray<QZR::QZSubText3D>::~PltxArray();
// Only the non-const operator[] is declared, since the test below indexes only non-const arrays.
extern template QZR::QZSubText3D& PLTX::PltxArray<QZR::QZSubText3D>::operator[](uint32_t);
extern template PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>::PltxList(
    const PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>&);
// For the list, the test below uses only the copy constructor and the destructor.
extern template PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>::~PltxList();
extern template PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>::PltxDict(
    const PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>&);
extern template PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>::~PltxDict();

namespace
{
// The library a function's code lives in.
std::string libraryOf(const void* address)
{
    // Zero-initialised so that a failed lookup leaves no stale pointers. When the address lies in
    // no loaded object, or the object has no file name, the result is the empty string, in which
    // no search for a name ever succeeds.
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}

// The path of the loaded plug-in library; empty when it is not loaded.
std::string pluginLibraryPath()
{
    std::string found;
    // The callback runs once per loaded object. Returning 1 stops the walk at the first object
    // whose name contains the plug-in's name, and the data pointer carries that name back into
    // found. The main program may report a null or empty name, which simply does not match.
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
    // Stays empty when no loaded object matched, which the callers check before anything else.
    return found;
}

// The readable form of a mangled symbol name; empty when it does not demangle.
std::string demangle(const char* mangled)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the unique_ptr releases it with
    // std::free.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // A nonzero status, from an invalid name or text that is not a mangled name at all, yields an
    // empty string.
    return status == 0 && text ? std::string(text.get()) : std::string();
}

// One row of the symbol tables: the expected demangled text, and the mangled name that is looked
// up with dlsym. Each is checked against the other, so the two columns cannot drift apart.
struct ExportedSymbol
{
    const char* readable;
    const char* mangled;
};

// Adjacent string literals are joined, so these macros build the demangled spelling from pieces.
// The spacing must match the demangler's output exactly, as in "> >" and " const&".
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
    // Constructors and destructors go by their full names too.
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
    {PLTX_ARRAY("float") "::PltxArray()", "_ZN4PLTX9PltxArrayIfEC1Ev"},
    {PLTX_ARRAY("QZR::QZPlane") "::Add(QZR::QZPlane const&)",
     "_ZN4PLTX9PltxArrayIN3QZR7QZPlaneEE3AddERKS2_"},
    {PLTX_LIST("QZR::QZTerrainManager::TerrainType") "::Find(QZR::QZTerrainManager::TerrainType "
                                                     "const&)",
     "_ZN4PLTX8PltxListIN3QZR16QZTerrainManager11TerrainTypeEE4FindERKS3_"},
};

#undef PLTX_ARRAY
#undef PLTX_LIST
} // namespace

// The engine finds each member of the instances by its full name in the plug-in library.
TEST(ExportedContainers, InstanceMembersAreExportedByTheirFullNames)
{
    // The plug-in must already be loaded into the test process. An empty path fails here rather
    // than later in dlopen.
    const std::string path = pluginLibraryPath();
    ASSERT_FALSE(path.empty());
    // With RTLD_NOLOAD, dlopen returns a handle only for an object that is already loaded and
    // loads nothing new. The handle adds a reference, which dlclose at the end drops again.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // dlerror gives the loader's reason when no handle comes back.
    ASSERT_NE(nullptr, handle) << dlerror();

    for (const ExportedSymbol& symbol : kExported)
    {
        SCOPED_TRACE(symbol.readable);
        // The readable name must be exactly what the mangled one demangles to, so a typo in either
        // column fails here.
        EXPECT_EQ(symbol.readable, demangle(symbol.mangled));
        // dlsym with a handle searches that object and its dependencies. The address found is
        // therefore also checked to lie inside the plug-in itself, not in some other library that
        // defines the same member.
        void* address = dlsym(handle, symbol.mangled);
        ASSERT_NE(nullptr, address);
        EXPECT_NE(std::string::npos, libraryOf(address).find("npGavronaOrvalon"));
    }
    for (const ExportedSymbol& symbol : kNotExported)
    {
        SCOPED_TRACE(symbol.readable);
        EXPECT_EQ(symbol.readable, demangle(symbol.mangled));
        void* address = dlsym(handle, symbol.mangled);
        // A symbol that is missing passes, and so does one defined only by some other library.
        // Only a definition inside the plug-in fails.
        const std::string library = address ? libraryOf(address) : std::string();
        EXPECT_EQ(std::string::npos, library.find("npGavronaOrvalon"));
    }
    // Releases the reference taken by dlopen; the library stays loaded because the process loaded
    // it first.
    dlclose(handle);
}

// Engine values kept by value are copied, assigned, indexed and destroyed by the library's
// members; copies are independent of their source.
TEST(ExportedContainers, ValueInstancesCopyThroughTheLibrary)
{
    PLTX::PltxArray<QZR::QZSubText3D> texts;
    // One sub-text with its text and angle set becomes element 0.
    QZR::QZSubText3D text;
    text.SetText(PLTX::PltxUnicodeString("North"));
    text.SetAngle(90.0);
    texts.Add(text);
    // The copy is made through the library's exported constructor. Changing texts[0] afterwards
    // must not reach the copy, which keeps 90.
    PLTX::PltxArray<QZR::QZSubText3D> copied(texts);
    texts[0].SetAngle(45.0);
    EXPECT_DOUBLE_EQ(90.0, copied[0].GetAngle());
    PLTX::PltxArray<QZR::QZSubText3D> assigned;
    // Assignment takes the source's current state, so assigned sees the 45 that was set after the
    // first copy.
    assigned = texts;
    EXPECT_EQ(PLTX::PltxUnicodeString("North"), assigned[0].GetText());
    EXPECT_DOUBLE_EQ(45.0, assigned[0].GetAngle());
    // Index 1 is past the single element, and operator[] is expected to throw std::out_of_range.
    EXPECT_THROW(assigned[1], std::out_of_range);

    PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest> requests;
    QZR::QZGeoSpatialDownloadRequest request;
    request.SetURL(PLTX::PltxUnicodeString("http://127.0.0.1/scenes.xml"));
    requests.AddTail(request);
    PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest> requestCopies(requests);
    // Emptying the source must leave the copy with its own request, still readable through its
    // head position.
    requests.RemoveAll();
    ASSERT_EQ(1, requestCopies.GetCount());
    EXPECT_EQ(PLTX::PltxUnicodeString("http://127.0.0.1/scenes.xml"),
              requestCopies.GetAt(requestCopies.GetHeadPosition()).GetURL());

    PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D> colours;
    colours.SetAt(PLTX::PltxUnicodeString("sea"), QZR::QZColorValue3D(0.f, 0.f, 1.f, 1.f));
    PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D> colourCopies(colours);
    // The same holds for the dictionary: the copy still finds "sea" after the source has been
    // emptied.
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
    // Taking operator= as a member pointer and copying its first pointer-sized bytes gives the
    // function's code address. This works because, under the Itanium C++ ABI, a pointer to a
    // non-virtual member starts with that address. dladdr then names the library holding the code,
    // which must be the element library.
    Assign assign = &PltxFieldInfo::operator=;
    void* raw = nullptr;
    // Keeps the memcpy from reading more bytes than the member pointer holds.
    static_assert(sizeof(assign) >= sizeof(raw));
    std::memcpy(&raw, &assign, sizeof(raw));
    EXPECT_NE(std::string::npos, libraryOf(raw).find("KoElement"));

    PLTX::PltxFieldInfos infos;
    PltxFieldInfo first;
    first.name = PLTX::PltxUnicodeString("Height");
    first.foreignName = PLTX::PltxUnicodeString("H");
    // Cast from the integer 1, so that the check below can compare the field type as an int
    // without naming an enumerator.
    first.fieldType = static_cast<decltype(first.fieldType)>(1);
    infos.Add(first);

    PLTX::PltxArray<PltxFieldInfo> copies;
    // GetAt(0) on the field-info collection hands the element across into a plug-in array by
    // value.
    copies.Add(infos.GetAt(0));
    // The argument lives in the storage of the same array it is being added to.
    copies.Add(copies.GetAt(0)); // a copy of a copy
    PltxFieldInfo assigned;
    assigned = copies.GetAt(1);
    assigned = assigned; // self-assignment keeps it
    EXPECT_EQ(PLTX::PltxUnicodeString("Height"), assigned.name);
    EXPECT_EQ(PLTX::PltxUnicodeString("H"), assigned.foreignName);
    // All three fields must survive two copies and an assignment, self-assignment included.
    EXPECT_EQ(1, static_cast<int>(assigned.fieldType));

    // Changing the original after the copies were made must leave every copy as it was.
    first.name = PLTX::PltxUnicodeString("Changed");
    EXPECT_EQ(PLTX::PltxUnicodeString("Height"), copies.GetAt(0).name) << "copies are independent";
    // Two elements are held, so index 2 is out of range and is expected to throw.
    EXPECT_THROW(copies.GetAt(2), std::out_of_range);

    // The feature's nested field-define type goes through the same add and copy-construct path.
    PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine> defines;
    PLTX::PltxFeature::PltxFieldDefine define;
    define.name = PLTX::PltxUnicodeString("Name");
    defines.Add(define);
    PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine> copied(defines);
    EXPECT_EQ(PLTX::PltxUnicodeString("Name"), copied.GetAt(0).name);
}

namespace
{
// The full demangled signatures of the container templates' members the shared library file
// defines and exports, read from its dynamic symbol table; empty when the file is no 64-bit ELF.
std::set<std::string> readExportedFunctions(const std::string& path)
{
    std::set<std::string> functions;
    std::ifstream file(path, std::ios::binary);
    // A short read, wrong magic bytes or a 32-bit class all return the empty set, which the caller
    // treats as failure.
    Elf64_Ehdr header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof(header)) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return functions;
    // e_shoff and e_shnum locate the section header table. A file with no section headers yields
    // no sections and therefore no symbols.
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    file.seekg(static_cast<std::streamoff>(header.e_shoff));
    file.read(reinterpret_cast<char*>(sections.data()),
              static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr)));
    // Reads one whole section by its offset and size.
    auto readSection = [&file](const Elf64_Shdr& section)
    {
        std::vector<char> bytes(section.sh_size);
        file.seekg(static_cast<std::streamoff>(section.sh_offset));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    };
    for (const Elf64_Shdr& section : sections)
    {
        // Only the dynamic symbol table matters, since it lists what the loader can resolve. Its
        // sh_link names the string table that holds the symbol names, and that index is checked to
        // be a valid section before use.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size())
            continue;
        const std::vector<char> symbols = readSection(section);
        std::vector<char> strings = readSection(sections[section.sh_link]);
        // An extra zero ends the last name even if the section lacks its own terminator, so names
        // read with C string functions stay in bounds.
        strings.push_back('\0');
        // Steps one Elf64_Sym at a time and ignores any partial entry at the end. Copying each
        // entry out with memcpy avoids depending on how the section bytes are aligned.
        for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.size();
             offset += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, symbols.data() + offset, sizeof(symbol));
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // Keeps only functions the library itself defines, rather than undefined imports, with
            // global or weak binding and default visibility. Local and hidden symbols are not
            // dynamically exported. The name offset must also lie inside the string table.
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(symbol.st_info) != STT_FUNC ||
                (binding != STB_GLOBAL && binding != STB_WEAK) ||
                ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT ||
                symbol.st_name >= strings.size())
                continue;
            // Only the containers' members are demangled, which keeps the read quick.
            const char* mangled = strings.data() + symbol.st_name;
            // "4PLTX" and "6QZHash" are the length-prefixed pieces that Itanium mangling uses for
            // the PLTX namespace and the QZHash name, so the members of those templates contain
            // one of them.
            if (!std::strstr(mangled, "4PLTX") && !std::strstr(mangled, "6QZHash"))
                continue;
            const std::string signature = demangle(mangled);
            // Names the demangler rejects are skipped rather than counted as members.
            if (signature.empty())
                continue;
            // A set keeps each signature once, so a repeated entry cannot cause a duplicate.
            functions.insert(signature);
        }
    }
    return functions;
}

// The readable names of container instances, as the demangler writes them in symbols.
template <class... Instances> std::vector<std::string> instanceNames()
{
    // typeid(...).name() gives the mangled type name under the Itanium ABI. Demangling it spells
    // the instance as it appears inside member signatures, default template arguments included,
    // such as a dictionary's std::less comparator.
    return {demangle(typeid(Instances).name())...};
}

// One row of the engine's import list: the members it calls, by the names below or their own,
// apart by spaces, and the instances it calls them on.
struct ImportedInstances
{
    // Space-separated member names that apply to every instance in the row.
    std::string members;
    std::vector<std::string> instances;
};

// The exported members of the instance, by the names the import list uses: "default", "vector"
// (the constructor from a standard vector), "copy", "assign" and "destroy" for the special members,
// the full signature for any other constructor or assignment, and the name (with its nested class,
// if any) for every other member.
std::set<std::string> exportedMembers(const std::set<std::string>& functions,
                                      const std::string& instance)
{
    // For "PLTX::PltxArray<float>", qualified is "PLTX::PltxArray" and templateName is
    // "PltxArray". Only signatures that start with "PLTX::PltxArray<float>::" belong to this
    // instance.
    const std::string qualified = instance.substr(0, instance.find('<'));
    const std::string templateName = qualified.substr(qualified.rfind(':') + 1);
    const std::string prefix = instance + "::";
    std::set<std::string> members;
    for (const std::string& signature : functions)
    {
        // rfind starting at position 0 can only match at the start, which makes this a prefix
        // test.
        if (signature.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = signature.substr(prefix.size());
        // The special members are told apart by their exact parameter lists, spelled the way the
        // demangler writes them. The vector constructor is matched on its first parameter only, so
        // any element type counts.
        if (rest == templateName + "()")
            members.insert("default");
        else if (rest == templateName + "(" + instance + " const&)")
            members.insert("copy");
        else if (rest.rfind(templateName + "(std::vector<", 0) == 0)
            members.insert("vector");
        else if (rest == "operator=(" + instance + " const&)")
            members.insert("assign");
        else if (rest == "~" + templateName + "()")
            members.insert("destroy");
        else if (rest.rfind(templateName + "(", 0) == 0 || rest.rfind("operator=(", 0) == 0)
            members.insert(rest);
        else
            members.insert(
                rest.substr(0, rest.find('(', rest.compare(0, 10, "operator[]") == 0 ? 10 : 0)));
    }
    return members;
}

// The aliases take only the element types, so each class's default template arguments apply to the
// instances named below.
template <class T> using Array = PLTX::PltxArray<T>;
template <class T> using List = PLTX::PltxList<T>;
template <class K, class V> using Dict = PLTX::PltxDict<K, V>;
using String = PLTX::PltxUnicodeString;
using TerrainType = QZR::QZTerrainManager::TerrainType;
using TextureUnit = QZR::QZTextureUnitState;

// The instances the engine libraries import from the plug-in, and the members they call.
std::vector<ImportedInstances> importedInstances()
{
    using namespace QZR;
    using PLTX::PltxFieldInfo;
    // Member sets shared by many rows: copy, assignment and destruction, and the same three plus
    // the default constructor.
    const std::string copying = "copy assign destroy";
    const std::string made = "default " + copying;
    // Each instance is checked against exactly the members of its own row, so an instance that
    // calls a different set of members needs its own row.
    return {
        // Arrays.
        {copying,
         instanceNames<Array<float>,
                       Array<Array<PLTX::PltxPoint3D>>,
                       Array<Array<QZLayer3D*>>,
                       Array<Array<QZTextureImage*>>,
                       Array<PLTX::PltxFeature::PltxFieldDefine>,
                       Array<PLTX::PltxPoint>,
                       Array<PLTX::PltxRect>,
                       Array<PLTX::PltxRect2D>,
                       Array<_RotationItem*>,
                       Array<ExtendInfo>,
                       Array<FlyCameraState>,
                       Array<GpuProgramType>,
                       Array<Line3DSymStrokeParam*>,
                       Array<Line3DSymToken>,
                       Array<LineSymbolModelBaseParam*>,
                       Array<ModelBlock>,
                       Array<PyramidInfo>,
                       Array<QZ3DGraphItem>,
                       Array<QZAnimationKey*>,
                       Array<QZCell*>,
                       Array<QZColorValue3D>,
                       Array<QZCRSBound>,
                       Array<QZCurl*>,
                       Array<QZEntityPagedLOD*>,
                       Array<QZErrorObj::ErrorInfo>,
                       Array<QZFeatureClassDefn>,
                       Array<QZFileParseDefine*>,
                       Array<QZFillSymbolBase*>,
                       Array<QZFlyRoute*>,
                       Array<QZFlyRouteStop*>,
                       Array<QZFontKey>,
                       Array<QZGeometry*>,
                       Array<QZGeometryDefine*>,
                       Array<QZGlobalBatch*>,
                       Array<QZImageData*>,
                       Array<QZIndexPackage*>,
                       Array<QZInstancing*>,
                       Array<QZIODataRequest*>,
                       Array<QZLayer3D*>,
                       Array<QZLayer3DDefine>,
                       Array<QZLimitBody*>,
                       Array<QZLineSymbolBase*>,
                       Array<QZLineSymbolBase::ModeLenPair>,
                       Array<QZLineSymbolBaseDrawer::ModeLenPair>,
                       Array<QZLineSymbolExt::QZExtTokenData>,
                       Array<QZLogItem>,
                       Array<QZMapDownloadThread*>,
                       Array<QZMaterial3D*>,
                       Array<QZMatrix4d>,
                       Array<QZNode*>,
                       Array<QZNodeAnimationListener*>,
                       Array<QZOverlayImage*>,
                       Array<QZPalette::QZPaletteEntry>,
                       Array<QZPass*>,
                       Array<QZPipeNodeTile*>,
                       Array<QZPlane>,
                       Array<QZQuaternion4d>,
                       Array<QZRasterBandInfo>,
                       Array<QZRenderOperation*>,
                       Array<QZRenderOperation3D*>,
                       Array<QZRenderOperationGeometry*>,
                       Array<QZRenderTarget*>,
                       Array<QZRenderVectorTile*>,
                       Array<QZScene3D*>,
                       Array<QZSegmentParam>,
                       Array<QZSortRenderObjectArray>,
                       Array<QZStaticGeometry*>,
                       Array<QZSubmeshLODInfo>,
                       Array<QZSymbolGroup*>,
                       Array<QZSymPoint>,
                       Array<QZTextureData*>,
                       Array<QZTextureImage*>,
                       Array<QZTheme3D*>,
                       Array<QZTheme3DItem*>,
                       Array<QZThreadEx*>,
                       Array<QZTileStorageLevelInfo>,
                       Array<QZTINTerrainTile*>,
                       Array<QZVector3d>,
                       Array<QZVector4d>,
                       Array<RasterInfo>,
                       Array<UserFieldInfo>,
                       Array<std::pair<int, int>>,
                       Array<std::pair<QZRenderFeature*, QZRenderFeature*>>,
                       Array<uint64_t>,
                       Array<unsigned char*>,
                       Array<unsigned short>,
                       Array<void*>>()},
        {made,
         instanceNames<Array<QZImagePaletteEntry>,
                       Array<FlyRotationOptions>,
                       Array<QZGlobalGridTile*>,
                       Array<QZImageGridTile*>,
                       Array<QZKeyFrame*>,
                       Array<QZRenderFeature*>,
                       Array<QZRenderGridTile*>,
                       Array<QZRenderObject*>,
                       Array<QZVolumeTextureBlock*>,
                       Array<QZVolumeTile*>>()},
        {made + " GetSize",
         instanceNames<Array<QZEntity*>,
                       Array<QZRenderEntityPagedLOD*>,
                       Array<QZRenderTINTerrainTile*>>()},
        {made + " Add",
         instanceNames<Array<QZAnimationKey>, Array<QZMatrix4d*>, Array<QZTexture*>>()},
        {made + " GetAt GetSize SetAt SetSize", instanceNames<Array<double>, Array<int>>()},
        {made + " Add FreeExtra GetData GetSize RemoveAll",
         instanceNames<Array<QZTexturePackage*>, Array<QZVertexIndexPackage*>>()},
        {made + " Add FreeExtra GetAt GetSize RemoveAll",
         instanceNames<Array<boost::shared_ptr<VXLayer3DServiceInfo>>,
                       Array<boost::shared_ptr<VXSceneServiceInfo>>>()},
        {made + " Add FreeExtra GetSize InsertAt RemoveAll RemoveAt operator[]",
         instanceNames<Array<boost::shared_ptr<VXTheme3DGraphItem>>,
                       Array<boost::shared_ptr<VXTheme3DUniqueItem>>>()},
        {copying + " operator[]", instanceNames<Array<QZSubText>, Array<QZSubText3D>>()},
        {copying + " Copy FreeExtra GetCapacity GetData GetGrowSize GetSize RemoveAll RemoveAt "
                   "SetCapacity SetGrowSize SetSize",
         instanceNames<Array<unsigned char>>()},
        {"vector " + copying + " Copy FreeExtra GetSize RemoveAll",
         instanceNames<Array<unsigned int>>()},
        {copying + " Add", instanceNames<Array<LineSymbolSectionBaseParam*>>()},
        {copying + " GetAt GetSize", instanceNames<Array<QZMarkerSymStroke*>>()},
        {copying + " Add ElementAt FreeExtra GetSize RemoveAll",
         instanceNames<Array<QZMaterial*>>()},
        {copying + " Add ElementAt FreeExtra GetSize InsertAt RemoveAll RemoveAt operator[]",
         instanceNames<Array<QZMesh*>>()},
        {made + " FreeExtra RemoveAll", instanceNames<Array<QZDynModelLODInfo>>()},
        {made + " Add ElementAt FreeExtra GetSize InsertAt RemoveAll RemoveAt operator[]",
         instanceNames<Array<boost::shared_ptr<VXFeature3D>>>()},
        {made + " Add FreeExtra GetAt GetSize RemoveAll RemoveAt SetAt operator[]",
         instanceNames<Array<boost::shared_ptr<VXGeometry>>>()},
        {made + " FreeExtra GetSize RemoveAll operator[]",
         instanceNames<Array<boost::shared_ptr<VXTheme3DRangeItem>>>()},
        {copying + " GetAt GetSize operator[]", instanceNames<Array<PltxFieldInfo>>()},
        {made + " Add FreeExtra GetAt GetData GetSize InsertAt RemoveAll RemoveAt SetAt operator[]",
         instanceNames<Array<PLTX::PltxPoint2D>>()},
        {made + " Add Append FreeExtra GetAt GetData GetSize InsertAt RemoveAll RemoveAt SetAt "
                "operator[]",
         instanceNames<Array<PLTX::PltxPoint3D>>()},
        {made + " Add FreeExtra GetAt GetSize RemoveAll operator[]",
         instanceNames<Array<String>>()},
        {made + " GetSize operator[]", instanceNames<Array<PLTX::PltxVariant>>()},
        {copying + " GetSize operator[]", instanceNames<Array<QZGeoSpatialDownloadRequest>>()},
        // Lists.
        {copying,
         instanceNames<List<EditGeometry3D*>,
                       List<QZGeoSpatialDownloadRequest>,
                       List<QZListener*>,
                       List<QZMapDownloadRequest>,
                       List<QZRenderObject*>,
                       List<QZTerrainTileCacheEntry*>>()},
        {made + " AddTail Find IsEOF RemoveAt", instanceNames<List<unsigned int>>()},
        {made + " AddHead AddTail FindIndex InsertBefore", instanceNames<List<QZLayer3D*>>()},
        {copying + " AddHead AddTail Find FindIndex GetAt GetCount GetHeadPosition GetNext "
                   "InsertBefore IsEOF RemoveAt",
         instanceNames<List<QZTerrainAccessor*>>()},
        {made + " AddHead Find GetCount GetHeadPosition GetNext IsEOF IsEmpty RemoveAll RemoveAt",
         instanceNames<List<boost::shared_ptr<VXLayer3D>>>()},
        {made + " AddHead AddTail Find GetCount GetHeadPosition GetNext IsEOF IsEmpty RemoveAll "
                "RemoveAt",
         instanceNames<List<boost::shared_ptr<VXTerrainLayer>>>()},
        {made + " AddTail Find GetHeadPosition GetNext IsEOF IsEmpty",
         instanceNames<List<String>>()},
        {copying + " AddTail GetHeadPosition GetNext RemoveAt SetAt",
         instanceNames<List<TerrainType>>()},
        // Dictionaries.
        {copying,
         instanceNames<Dict<int64_t, QZImageData*>,
                       Dict<int64_t, QZDataChangedFunc>,
                       Dict<int, int>,
                       Dict<int, QZBitmapStroke*>,
                       Dict<int, QZFeatureClassDefn>,
                       Dict<int, QZRasterStatisticsInfo>,
                       Dict<int, QZSymbol*>,
                       Dict<int, QZViewport*>,
                       Dict<String, int>,
                       Dict<String, Array<QZTextureImage*>>,
                       Dict<String, PltxFieldInfo*>,
                       Dict<String, QZAnimationCurve*>,
                       Dict<String, QZCameraWorld*>,
                       Dict<String, QZColorValue3D>,
                       Dict<String, QZGpuProgram*>,
                       Dict<String, QZImageData*>,
                       Dict<String, QZInstanceLineSymParam*>,
                       Dict<String, QZInstanceModelSym*>,
                       Dict<String, QZModelDataPtr>,
                       Dict<String, QZParticleEffect*>,
                       Dict<String, QZPass>,
                       Dict<String, QZRenderTarget*>,
                       Dict<String, QZROInstancePtr>,
                       Dict<String, QZTheme3DItem*>,
                       Dict<String, QZWMTSParams*>,
                       Dict<TextureUnit::TextureEffectType, TextureUnit::TextureEffect>,
                       Dict<uint64_t, PLTX::PltxRect2D>,
                       Dict<uint64_t, QZTextCodec*>,
                       Dict<unsigned char, QZRenderTarget*>,
                       Dict<unsigned int, QZByteArray*>,
                       Dict<unsigned int, QZContainer<QZErrorObj::ErrorInfo>>>()},
        {made, instanceNames<Dict<unsigned int, unsigned int>>()},
        {copying + " SetAt operator[]", instanceNames<Dict<String, QZMaterial3D*>>()},
        {made + " GetCount GetStartPosition IsEOF Lookup SetAt operator[]",
         instanceNames<Dict<String, String>>()},
        {copying + " RemoveKey", instanceNames<Dict<int64_t, QZTileDownloadedFunc>>()},
        // Hash tables.
        {"destroy", instanceNames<QZHash<void*>>()},
        {"destroy Resize SetAt", instanceNames<QZHash<String>>()},
    };
}
} // namespace

// Every instance the engine libraries import is exported by the plug-in library with exactly the
// members they call on it: every one of them, and none of its other members.
TEST(ExportedContainers, EveryImportedInstanceExportsExactlyItsMembers)
{
    // The plug-in must be loaded, as in the first test, but this time its file is read from disk
    // by path.
    const std::string path = pluginLibraryPath();
    ASSERT_FALSE(path.empty());
    const std::set<std::string> functions = readExportedFunctions(path);
    // An unreadable or non-ELF file gives no functions. Stopping here avoids reporting every
    // listed member as missing.
    ASSERT_FALSE(functions.empty()) << path;

    // Mismatches are gathered into one text, so a single run reports all of them rather than only
    // the first.
    std::string wrong;
    for (const ImportedInstances& row : importedInstances())
        for (const std::string& instance : row.instances)
        {
            // The row's member string is split on whitespace again for each instance in the row.
            std::istringstream names(row.members);
            std::set<std::string> listed;
            for (std::string member; names >> member;)
                listed.insert(member);
            // An instance the library does not export at all yields an empty set, so each of its
            // listed members is reported as not exported.
            const std::set<std::string> exported = exportedMembers(functions, instance);
            // The check runs both ways. A listed member missing from the exports gives, for
            // example, "PLTX::PltxArray<float>: copy is not exported". An exported member that is
            // not listed gives "... is exported".
            for (const std::string& member : listed)
                if (!exported.count(member))
                    wrong += "\n  " + instance + ": " + member + " is not exported";
            for (const std::string& member : exported)
                if (!listed.count(member))
                    wrong += "\n  " + instance + ": " + member + " is exported";
        }
    // Compared with the empty string so that the failure message shows every gathered line,
    // together with the path that was read.
    EXPECT_EQ("", wrong) << "in " << path;
}

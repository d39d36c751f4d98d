// The plug-in's exported container instances and the members each exports, written once, with
// the macros that turn them into explicit instantiations.
//
// The translation units that export them are compiled with inline functions hidden
// (common/CMakeLists.txt), so that of the container members they compile only the explicit
// instantiations stay visible outside the library. Each unit declares every listed
// member of every instance (so that it compiles no hidden copy of a member another unit exports),
// defines the listed members of its own instances, and then makes itself compile every other
// member of those instances, hidden (UseEveryMember): the library's copy of an unlisted member is
// then hidden, even where other code of the plug-in compiles one of its own.
#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxPoint.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxRect.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/PltxVariant.h>
#include <KoBase3D/ModelBlock.h>
#include <KoBase3D/QZAnimationKey.h>
#include <KoBase3D/QZDynModelLODInfo.h>
#include <KoBase3D/QZMatrix4d.h>
#include <KoBase3D/QZModelDataPtr.h>
#include <KoBase3D/QZPlane.h>
#include <KoBase3D/QZQuaternion4d.h>
#include <KoBase3D/QZSubmeshLODInfo.h>
#include <KoBase3D/QZTextureUnitState.h>
#include <KoBase3D/QZVector3d.h>
#include <KoBase3D/QZVector4d.h>
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfo.h>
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
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The engine classes that appear only as pointer elements: a declaration is all such an
// instance needs.
namespace QZR
{
class EditGeometry3D;
class LineSymbolModelBaseParam;
class LineSymbolSectionBaseParam;
class Line3DSymStrokeParam;
class QZAnimationCurve;
// QZAnimationKey is also used by value, in the PltxArray<QZR::QZAnimationKey> record array; that
// instance relies on the definition from KoBase3D/QZAnimationKey.h included above, and this
// declaration serves only the pointer array.
class QZAnimationKey;
class QZBitmapStroke;
class QZByteArray;
class QZCameraWorld;
class QZCell;
class QZCurl;
class QZEntity;
class QZEntityPagedLOD;
class QZFileParseDefine;
class QZFillSymbolBase;
class QZFlyRoute;
class QZFlyRouteStop;
class QZGeometry;
class QZGeometryDefine;
class QZGlobalBatch;
class QZGlobalGridTile;
class QZGpuProgram;
class QZImageData;
class QZImageGridTile;
class QZIndexPackage;
class QZInstanceLineSymParam;
class QZInstanceModelSym;
class QZInstancing;
class QZIODataRequest;
class QZKeyFrame;
class QZLayer3D;
class QZLimitBody;
class QZLineSymbolBase;
class QZListener;
class QZMapDownloadThread;
class QZMarkerSymStroke;
class QZMaterial;
class QZMaterial3D;
// QZMatrix4d also appears by value, in PltxArray<QZR::QZMatrix4d>, whose complete type comes from
// KoBase3D/QZMatrix4d.h; only PltxArray<QZR::QZMatrix4d*> rests on this declaration.
class QZMatrix4d;
class QZMesh;
class QZNode;
class QZNodeAnimationListener;
class QZOverlayImage;
class QZParticleEffect;
// QZPass is both a pointer element and a dictionary value (PltxDict<PltxUnicodeString,
// QZR::QZPass>); the value use needs the definition from KoRender/QZPass.h, not just this
// declaration.
struct QZPass;
class QZPipeNodeTile;
class QZRenderEntityPagedLOD;
class QZRenderFeature;
class QZRenderGridTile;
class QZRenderObject;
class QZRenderOperation;
class QZRenderOperation3D;
class QZRenderOperationGeometry;
class QZRenderTarget;
class QZRenderTINTerrainTile;
class QZRenderVectorTile;
class QZScene3D;
class QZStaticGeometry;
class QZSymbol;
class QZSymbolGroup;
class QZTerrainAccessor;
class QZTerrainTileCacheEntry;
class QZTextCodec;
class QZTexture;
class QZTextureData;
class QZTextureImage;
class QZTexturePackage;
class QZTheme3D;
class QZTheme3DItem;
class QZThreadEx;
class QZTINTerrainTile;
class QZVertexIndexPackage;
class QZViewport;
class QZVolumeTextureBlock;
class QZVolumeTile;
class QZWMTSParams;
struct _RotationItem;
} // namespace QZR

// The plug-in's own classes sit outside QZR, in the global namespace, and appear only as
// boost::shared_ptr elements: in the script arrays and in the VXLayer3D and VXTerrainLayer lists.
class VXFeature3D;
class VXGeometry;
class VXLayer3D;
class VXLayer3DServiceInfo;
class VXSceneServiceInfo;
class VXTerrainLayer;
class VXTheme3DGraphItem;
class VXTheme3DRangeItem;
class VXTheme3DUniqueItem;

namespace gavrona_exports
{
// The types a container instance's member signatures are written in.
template <class C> struct Types;
// Arrays are described by their element alone, so an array instance has no Key, Value or Position,
// and asking for one fails to compile; only the ARRAY member macros use Element on them.
template <class T> struct Types<PLTX::PltxArray<T>>
{
    using Element = T;
};
// Lists add the POSITION type that AddHead, AddTail, InsertBefore, GetNext, GetAt, SetAt, IsEOF,
// Find, FindIndex and RemoveAt take or return.
template <class T> struct Types<PLTX::PltxList<T>>
{
    using Element = T;
    using Position = typename PLTX::PltxList<T>::POSITION;
};
// Rows name two template arguments, so L is whatever PltxDict defaults it to; the partial
// specialisation matches those instances because it takes L as it stands. Dictionaries get Key,
// Value and Position but no Element.
template <class K, class V, class L> struct Types<PLTX::PltxDict<K, V, L>>
{
    using Key = K;
    using Value = V;
    using Position = typename PLTX::PltxDict<K, V, L>::POSITION;
};
// The hash table gets only Value: its key is written out as PLTX::PltxUnicodeString in the SetAt
// member macro, and it has no Position.
template <class V> struct Types<QZR::QZHash<V>>
{
    using Value = V;
};
// A row names only its instance, so the member macros derive its element, key, value and position
// types through these aliases rather than from the row. A row therefore never repeats a type, even
// one containing a comma such as std::pair<int, int>.
template <class C> using Element = typename Types<C>::Element;
template <class C> using Key = typename Types<C>::Key;
// Only dictionaries and hash tables define Value in Types.
template <class C> using Value = typename Types<C>::Value;
// Only lists and dictionaries define Position.
template <class C> using Position = typename Types<C>::Position;

// Answers whether two const T compare with ==; the primary template says no, and the void_t
// specialisation below is picked only when that comparison is well-formed.
template <class T, class = void> struct HasEquality : std::false_type
{
};
// Chosen by substitution failure: if the == expression is ill-formed, this specialisation silently
// drops out instead of breaking the unit.
template <class T>
struct HasEquality<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
    : std::true_type
{
};

// Makes the unit compile every member of an instance, so that each one the instance does not
// export is compiled here, hidden. Each member function is named by its address in a kept
// variable, which the unit must define whatever it inlines. Constructors and destructors have no
// address: they are called, from a function compiled unoptimised, which inlines none of its calls.
// Never run.
#define GAVRONA_HIDDEN_USE __attribute__((visibility("hidden"), optimize("O0")))

// The reference parameter is never read; it lets a row's explicit instantiation, template void
// UseEveryMember(I&), deduce T from the instance and pick this overload for arrays.
template <class T> GAVRONA_HIDDEN_USE void UseEveryMember(PLTX::PltxArray<T>&)
{
    using Array = PLTX::PltxArray<T>;
    using Iterator = typename std::vector<T>::iterator;
    using ConstIterator = typename std::vector<T>::const_iterator;
    // Each static_cast picks one overload out of a set, such as the const and non-const GetData or
    // the copy and move operator=, where a bare address would be ambiguous. The casts also pin
    // each signature, so a changed signature in PltxArray shows up here as a compile error. begin
    // and end are cast to return std::vector<T> iterators.
    [[gnu::used]] static constexpr auto members =
        std::make_tuple(static_cast<Array& (Array::*)(const Array&)>(&Array::operator=),
                        static_cast<Array& (Array::*)(Array &&)>(&Array::operator=),
                        &Array::Copy,
                        &Array::GetSize,
                        &Array::GetCapacity,
                        &Array::SetCapacity,
                        &Array::GetGrowSize,
                        &Array::SetGrowSize,
                        &Array::IsEmpty,
                        &Array::SetSize,
                        static_cast<uint32_t (Array::*)(const T&)>(&Array::Add),
                        static_cast<uint32_t (Array::*)(T &&)>(&Array::Add),
                        &Array::Append,
                        &Array::InsertAt,
                        &Array::RemoveAt,
                        &Array::RemoveAll,
                        &Array::FreeExtra,
                        &Array::GetAt,
                        &Array::SetAt,
                        static_cast<T& (Array::*)(uint32_t)>(&Array::ElementAt),
                        static_cast<const T& (Array::*)(uint32_t) const>(&Array::ElementAt),
                        static_cast<T& (Array::*)(uint32_t)>(&Array::operator[]),
                        static_cast<const T& (Array::*)(uint32_t) const>(&Array::operator[]),
                        static_cast<T* (Array::*)()>(&Array::GetData),
                        static_cast<const T* (Array::*)() const>(&Array::GetData),
                        &Array::Vector,
                        static_cast<Iterator (Array::*)()>(&Array::begin),
                        static_cast<Iterator (Array::*)()>(&Array::end),
                        static_cast<ConstIterator (Array::*)() const>(&Array::begin),
                        static_cast<ConstIterator (Array::*)() const>(&Array::end));
    // Constructors are reached by calls: default, from a std::vector, move and copy; the four
    // destructors run at the closing brace, so ~PltxArray is compiled here too.
    Array made;
    // Braces rather than parentheses: Array fromVector(std::vector<T>()) would declare a function,
    // not an object.
    Array fromVector{std::vector<T>()};
    // moved takes made as an rvalue, so the move constructor is compiled; copied then takes moved
    // as an lvalue for the copy constructor.
    Array moved(std::move(made));
    Array copied(moved);
}

// Same scheme as the array overload, but with no vector constructor and no begin or end here; list
// members are reached through POSITION values.
template <class T> GAVRONA_HIDDEN_USE void UseEveryMember(PLTX::PltxList<T>&)
{
    using List = PLTX::PltxList<T>;
    using Position = typename List::POSITION;
    // GetHeadPosition, GetNext and GetAt each have a const and a non-const form, so each is named
    // twice with a cast per form.
    [[gnu::used]] static constexpr auto members =
        std::make_tuple(static_cast<List& (List::*)(const List&)>(&List::operator=),
                        static_cast<List& (List::*)(List &&)>(&List::operator=),
                        &List::GetCount,
                        &List::IsEmpty,
                        &List::AddHead,
                        &List::AddTail,
                        &List::InsertBefore,
                        static_cast<Position (List::*)()>(&List::GetHeadPosition),
                        static_cast<Position (List::*)() const>(&List::GetHeadPosition),
                        &List::IsEOF,
                        static_cast<T& (List::*)(Position&)>(&List::GetNext),
                        static_cast<const T& (List::*)(Position&) const>(&List::GetNext),
                        static_cast<T& (List::*)(const Position&)>(&List::GetAt),
                        static_cast<const T& (List::*)(const Position&) const>(&List::GetAt),
                        &List::SetAt,
                        &List::FindIndex,
                        &List::RemoveAt,
                        &List::RemoveAll,
                        &List::List);
    // Taking the address of Find instantiates its body, which needs element equality; for elements
    // that do not compare, naming it would break the unit, so it is named only when HasEquality
    // holds.
    if constexpr (HasEquality<T>::value)
    {
        // A kept static of its own because it exists only in the true branch; with a dependent
        // condition the discarded branch is never instantiated.
        [[gnu::used]] static constexpr auto find = &List::Find;
    }
    // Default, move and copy construction, as for arrays, with their three destructors at the
    // closing brace.
    List made;
    List moved(std::move(made));
    List copied(moved);
}

// K, V and L are deduced from the instance, so a dictionary with a non-default third argument
// would still pick this overload.
template <class K, class V, class L>
GAVRONA_HIDDEN_USE void UseEveryMember(PLTX::PltxDict<K, V, L>&)
{
    using Dict = PLTX::PltxDict<K, V, L>;
    // operator[] and Lookup have one form each here, so only the two operator= overloads need
    // casts. RemoveAll, IsEmpty, GetMap and the move operator= have no DICT member macro, so no
    // row can export them; an exporting unit compiles them only through this list, hidden.
    [[gnu::used]] static constexpr auto members =
        std::make_tuple(static_cast<Dict& (Dict::*)(const Dict&)>(&Dict::operator=),
                        static_cast<Dict& (Dict::*)(Dict &&)>(&Dict::operator=),
                        &Dict::SetAt,
                        &Dict::operator[],
                        &Dict::Lookup,
                        &Dict::RemoveKey,
                        &Dict::RemoveAll,
                        &Dict::GetCount,
                        &Dict::IsEmpty,
                        &Dict::GetStartPosition,
                        &Dict::IsEOF,
                        &Dict::GetMap);
    // Default, move and copy construction, and their destructors at the closing brace.
    Dict made;
    Dict moved(std::move(made));
    Dict copied(moved);
}

// Only the inline members of the hash table: the flags of the exporting units do not hide the
// others, which are compiled only where something uses them.
template <class V> GAVRONA_HIDDEN_USE void UseEveryMember(QZR::QZHash<V>&)
{
    using Hash = QZR::QZHash<V>;
    using Iterator = typename Hash::const_iterator;
    // begin and end have one form each here, so no casts are needed; the const_iterator's
    // operators are listed next to the table's own members. None of these has a HASH member macro,
    // so no row exports them.
    [[gnu::used]] static constexpr auto members = std::make_tuple(&Hash::GetCount,
                                                                  &Hash::GetUsedCount,
                                                                  &Hash::GetFreeCount,
                                                                  &Hash::GetMask,
                                                                  &Hash::GetKeyAt,
                                                                  &Hash::begin,
                                                                  &Hash::end,
                                                                  &Iterator::operator*,
                                                                  &Iterator::operator->,
                                                                  &Iterator::operator++,
                                                                  &Iterator::operator==,
                                                                  &Iterator::operator!=);
    // The iterator is built from two null pointers only so that its constructor is compiled; no
    // QZHash itself is constructed here.
    Iterator none(nullptr, nullptr);
}
} // namespace gavrona_exports

// One member of an instance, as an explicit instantiation declaration (D is "extern template")
// or definition (D is "template"). A is the instance in parentheses; I, E, K, V and P spell the
// instance, its element, key, value and position types.
#define GAVRONA_UNPAREN(...) __VA_ARGS__
// Strips the parentheses a row puts around its instance: GAVRONA_I((PLTX::PltxDict<int, int>))
// becomes GAVRONA_UNPAREN (PLTX::PltxDict<int, int>), then PLTX::PltxDict<int, int>. The
// parentheses keep the comma in the template arguments from splitting the instance into two macro
// arguments.
#define GAVRONA_I(A) GAVRONA_UNPAREN A
// Expands to the alias, not to the type: for the float array it gives
// gavrona_exports::Element<PLTX::PltxArray<float>>, which the compiler resolves to float through
// Types.
#define GAVRONA_E(A) gavrona_exports::Element<GAVRONA_I(A)>
#define GAVRONA_K(A) gavrona_exports::Key<GAVRONA_I(A)>
#define GAVRONA_V(A) gavrona_exports::Value<GAVRONA_I(A)>
// The declared signatures must use the container's own POSITION type for an explicit instantiation
// to match its member; going through Types guarantees that.
#define GAVRONA_P(A) gavrona_exports::Position<GAVRONA_I(A)>

// The members of PltxArray, by the names the rows use.
#define GAVRONA_ARRAY_default(D, A) D GAVRONA_I(A)::PltxArray();
// The vector constructor is outside both GAVRONA_COPYING and GAVRONA_MADE; only the
// PltxArray<unsigned int> row names it.
#define GAVRONA_ARRAY_vector(D, A) D GAVRONA_I(A)::PltxArray(const std::vector<GAVRONA_E(A)>&);
// copy, assign and destroy reach every array row as a set, through GAVRONA_COPYING or
// GAVRONA_MADE, rather than being named one at a time.
#define GAVRONA_ARRAY_copy(D, A) D GAVRONA_I(A)::PltxArray(const GAVRONA_I(A)&);
// Only the copy assignment has a member macro. The move assignment and move constructor, which
// UseEveryMember names, have none, so in an exporting unit they are compiled only there, hidden.
#define GAVRONA_ARRAY_assign(D, A) D GAVRONA_I(A) & GAVRONA_I(A)::operator=(const GAVRONA_I(A)&);
// A destructor has no address to keep, which is why UseEveryMember reaches it through local
// objects instead of the member tuple.
#define GAVRONA_ARRAY_destroy(D, A) D GAVRONA_I(A)::~PltxArray();
// Copy is a member distinct from the copy constructor: token pasting is case-sensitive, so a row's
// Copy selects this macro and its copy selects GAVRONA_ARRAY_copy.
#define GAVRONA_ARRAY_Copy(D, A) D void GAVRONA_I(A)::Copy(const GAVRONA_I(A)&);
// Each member macro ends with its own semicolon, so a row's chain of expansions yields one
// complete declaration or definition per member with nothing between the macro calls.
#define GAVRONA_ARRAY_GetSize(D, A) D uint32_t GAVRONA_I(A)::GetSize() const;
// The capacity and grow-size members, both getters and setters, are named only by the
// PltxArray<unsigned char> row.
#define GAVRONA_ARRAY_GetCapacity(D, A) D uint32_t GAVRONA_I(A)::GetCapacity() const;
#define GAVRONA_ARRAY_SetCapacity(D, A) D void GAVRONA_I(A)::SetCapacity(uint32_t);
#define GAVRONA_ARRAY_GetGrowSize(D, A) D uint32_t GAVRONA_I(A)::GetGrowSize() const;
#define GAVRONA_ARRAY_SetGrowSize(D, A) D void GAVRONA_I(A)::SetGrowSize(uint32_t);
// SetSize is named by the double, int and unsigned char rows.
#define GAVRONA_ARRAY_SetSize(D, A) D void GAVRONA_I(A)::SetSize(uint32_t);
// One name covers both overloads, so a row naming Add exports the lvalue and the rvalue form
// together; ElementAt, subscript and GetData below pair a const and a non-const form the same way.
#define GAVRONA_ARRAY_Add(D, A)                                                                    \
    D uint32_t GAVRONA_I(A)::Add(const GAVRONA_E(A)&);                                             \
    D uint32_t GAVRONA_I(A)::Add(GAVRONA_E(A) &&);
#define GAVRONA_ARRAY_Append(D, A) D uint32_t GAVRONA_I(A)::Append(const GAVRONA_E(A)*, uint32_t);
// Every parameter and return type must match the member exactly: an explicit instantiation of a
// signature the container does not have fails to compile.
#define GAVRONA_ARRAY_InsertAt(D, A)                                                               \
    D void GAVRONA_I(A)::InsertAt(uint32_t, const GAVRONA_E(A)&, uint32_t);
#define GAVRONA_ARRAY_RemoveAt(D, A) D uint32_t GAVRONA_I(A)::RemoveAt(uint32_t, uint32_t);
#define GAVRONA_ARRAY_RemoveAll(D, A) D void GAVRONA_I(A)::RemoveAll();
#define GAVRONA_ARRAY_FreeExtra(D, A) D void GAVRONA_I(A)::FreeExtra();
// GetAt returns the element by value, while ElementAt and operator[] below return references.
#define GAVRONA_ARRAY_GetAt(D, A) D GAVRONA_E(A) GAVRONA_I(A)::GetAt(uint32_t) const;
#define GAVRONA_ARRAY_SetAt(D, A) D void GAVRONA_I(A)::SetAt(uint32_t, const GAVRONA_E(A)&);
#define GAVRONA_ARRAY_ElementAt(D, A)                                                              \
    D GAVRONA_E(A) & GAVRONA_I(A)::ElementAt(uint32_t);                                            \
    D const GAVRONA_E(A) & GAVRONA_I(A)::ElementAt(uint32_t) const;
// Named subscript because operator[] cannot be pasted into a macro name.
#define GAVRONA_ARRAY_subscript(D, A)                                                              \
    D GAVRONA_E(A) & GAVRONA_I(A)::operator[](uint32_t);                                           \
    D const GAVRONA_E(A) & GAVRONA_I(A)::operator[](uint32_t) const;
#define GAVRONA_ARRAY_GetData(D, A)                                                                \
    D GAVRONA_E(A) * GAVRONA_I(A)::GetData();                                                      \
    D const GAVRONA_E(A) * GAVRONA_I(A)::GetData() const;

// The members of PltxList.
#define GAVRONA_LIST_default(D, A) D GAVRONA_I(A)::PltxList();
#define GAVRONA_LIST_copy(D, A) D GAVRONA_I(A)::PltxList(const GAVRONA_I(A)&);
#define GAVRONA_LIST_assign(D, A) D GAVRONA_I(A) & GAVRONA_I(A)::operator=(const GAVRONA_I(A)&);
#define GAVRONA_LIST_destroy(D, A) D GAVRONA_I(A)::~PltxList();
// GetCount returns int, while the array's GetSize returns uint32_t; each declared return type
// follows its own container.
#define GAVRONA_LIST_GetCount(D, A) D int GAVRONA_I(A)::GetCount() const;
#define GAVRONA_LIST_IsEmpty(D, A) D bool GAVRONA_I(A)::IsEmpty() const;
#define GAVRONA_LIST_AddHead(D, A) D GAVRONA_P(A) GAVRONA_I(A)::AddHead(const GAVRONA_E(A)&);
#define GAVRONA_LIST_AddTail(D, A) D GAVRONA_P(A) GAVRONA_I(A)::AddTail(const GAVRONA_E(A)&);
#define GAVRONA_LIST_InsertBefore(D, A)                                                            \
    D GAVRONA_P(A) GAVRONA_I(A)::InsertBefore(GAVRONA_P(A), const GAVRONA_E(A)&);
// One name, two forms: a row naming GetHeadPosition exports both the const and the non-const
// overload, as with GetNext and GetAt below.
#define GAVRONA_LIST_GetHeadPosition(D, A)                                                         \
    D GAVRONA_P(A) GAVRONA_I(A)::GetHeadPosition();                                                \
    D GAVRONA_P(A) GAVRONA_I(A)::GetHeadPosition() const;
#define GAVRONA_LIST_GetNext(D, A)                                                                 \
    D GAVRONA_E(A) & GAVRONA_I(A)::GetNext(GAVRONA_P(A)&);                                         \
    D const GAVRONA_E(A) & GAVRONA_I(A)::GetNext(GAVRONA_P(A)&) const;
#define GAVRONA_LIST_GetAt(D, A)                                                                   \
    D GAVRONA_E(A) & GAVRONA_I(A)::GetAt(const GAVRONA_P(A)&);                                     \
    D const GAVRONA_E(A) & GAVRONA_I(A)::GetAt(const GAVRONA_P(A)&) const;
#define GAVRONA_LIST_SetAt(D, A)                                                                   \
    D void GAVRONA_I(A)::SetAt(const GAVRONA_P(A)&, const GAVRONA_E(A)&);
#define GAVRONA_LIST_IsEOF(D, A) D bool GAVRONA_I(A)::IsEOF(const GAVRONA_P(A)&) const;
// A row naming Find instantiates it outright, with no HasEquality check, so only instances whose
// elements compare with == may list it.
#define GAVRONA_LIST_Find(D, A) D GAVRONA_P(A) GAVRONA_I(A)::Find(const GAVRONA_E(A)&) const;
// FindIndex takes an int, the same type GetCount returns.
#define GAVRONA_LIST_FindIndex(D, A) D GAVRONA_P(A) GAVRONA_I(A)::FindIndex(int) const;
// RemoveAt takes the position by non-const reference, unlike GetAt, SetAt and IsEOF, which take it
// by const reference.
#define GAVRONA_LIST_RemoveAt(D, A) D void GAVRONA_I(A)::RemoveAt(GAVRONA_P(A)&);
#define GAVRONA_LIST_RemoveAll(D, A) D void GAVRONA_I(A)::RemoveAll();

// The members of PltxDict.
#define GAVRONA_DICT_default(D, A) D GAVRONA_I(A)::PltxDict();
#define GAVRONA_DICT_copy(D, A) D GAVRONA_I(A)::PltxDict(const GAVRONA_I(A)&);
#define GAVRONA_DICT_assign(D, A) D GAVRONA_I(A) & GAVRONA_I(A)::operator=(const GAVRONA_I(A)&);
#define GAVRONA_DICT_destroy(D, A) D GAVRONA_I(A)::~PltxDict();
#define GAVRONA_DICT_SetAt(D, A)                                                                   \
    D void GAVRONA_I(A)::SetAt(const GAVRONA_K(A)&, const GAVRONA_V(A)&);
// Only the non-const operator[] is declared, the single form UseEveryMember names for
// dictionaries.
#define GAVRONA_DICT_subscript(D, A) D GAVRONA_V(A) & GAVRONA_I(A)::operator[](const GAVRONA_K(A)&);
#define GAVRONA_DICT_Lookup(D, A)                                                                  \
    D bool GAVRONA_I(A)::Lookup(const GAVRONA_K(A)&, GAVRONA_V(A)&) const;
// RemoveKey is named only by the int64_t to QZTileDownloadedFunc dictionary.
#define GAVRONA_DICT_RemoveKey(D, A) D bool GAVRONA_I(A)::RemoveKey(const GAVRONA_K(A)&);
#define GAVRONA_DICT_GetCount(D, A) D int GAVRONA_I(A)::GetCount() const;
// GetStartPosition has only a const form, unlike the list's GetHeadPosition pair.
#define GAVRONA_DICT_GetStartPosition(D, A) D GAVRONA_P(A) GAVRONA_I(A)::GetStartPosition() const;
#define GAVRONA_DICT_IsEOF(D, A) D bool GAVRONA_I(A)::IsEOF(const GAVRONA_P(A)&) const;

// The members of QZHash.
#define GAVRONA_HASH_destroy(D, A) D GAVRONA_I(A)::~QZHash();
// The hash table has no constructor macro, so rows can export its destructor, Resize and SetAt but
// not how it is built. The key type is spelled out here, since Types gives a hash table no Key.
#define GAVRONA_HASH_SetAt(D, A)                                                                   \
    D void GAVRONA_I(A)::SetAt(const PLTX::PltxUnicodeString&, const GAVRONA_V(A)&);
#define GAVRONA_HASH_Resize(D, A) D void GAVRONA_I(A)::Resize(uint32_t);

// Applies GAVRONA_<KIND>_<member>(D, A) to each member named after A (at most 16).
#define GAVRONA_CAT(a, b) GAVRONA_CAT_(a, b)
// Pastes its arguments as they arrive; GAVRONA_CAT calls it through one extra level so that
// GAVRONA_COUNT(...) expands to its number first. Pasting directly would join GAVRONA_EACH_ to the
// unexpanded name GAVRONA_COUNT.
#define GAVRONA_CAT_(a, b) a##b
// GAVRONA_COUNT(copy, assign, destroy) becomes GAVRONA_COUNT_(copy, assign, destroy, 16, 15, ...,
// 1, 0): the three names and the numbers 16 down to 4 fill the sixteen slots, so n is 3. With 16
// names n is 16; a 17th would put a member name in n, which names no GAVRONA_EACH_ macro.
#define GAVRONA_COUNT(...)                                                                         \
    GAVRONA_COUNT_(__VA_ARGS__, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
// An empty list would count as 1, not 0, since the empty argument still takes the first slot;
// every row names at least one member.
#define GAVRONA_COUNT_(                                                                            \
    _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, n, ...)                 \
    n
// The names arrive already expanded, so GAVRONA_MADE counts as four: for PltxArray<double>, the
// list default, copy, assign, destroy, GetAt, GetSize, SetAt, SetSize gives 8 and picks
// GAVRONA_EACH_8.
#define GAVRONA_MEMBERS(K, D, A, ...)                                                              \
    GAVRONA_CAT(GAVRONA_EACH_, GAVRONA_COUNT(__VA_ARGS__))(K, D, A, __VA_ARGS__)
// The last step pastes kind and member into one macro name, such as ARRAY and GetSize into
// GAVRONA_ARRAY_GetSize, and applies it to D and A. A member a kind lacks, such as Find on an
// array row, leaves an undefined name and a compile error.
#define GAVRONA_EACH_1(K, D, A, m) GAVRONA_##K##_##m(D, A)
// Each level expands the first name and hands the rest to the level below, so GAVRONA_EACH_n
// yields n member macros in row order.
#define GAVRONA_EACH_2(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_1(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_3(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_2(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_4(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_3(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_5(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_4(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_6(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_5(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_7(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_6(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_8(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_7(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_9(K, D, A, m, ...) GAVRONA_##K##_##m(D, A) GAVRONA_EACH_8(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_10(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_9(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_11(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_10(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_12(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_11(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_13(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_12(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_14(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_13(K, D, A, __VA_ARGS__)
#define GAVRONA_EACH_15(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_14(K, D, A, __VA_ARGS__)
// Sixteen is the ceiling GAVRONA_COUNT_ sets; the PltxArray<PLTX::PltxPoint3D> row, at 15 members
// once GAVRONA_MADE expands, is within it.
#define GAVRONA_EACH_16(K, D, A, m, ...)                                                           \
    GAVRONA_##K##_##m(D, A) GAVRONA_EACH_15(K, D, A, __VA_ARGS__)

// What a row becomes: the declarations of its listed members, or their definitions followed by
// the hidden use of every other member.
#define GAVRONA_DECLARE_EXPORTS(K, A, ...) GAVRONA_MEMBERS(K, extern template, A, __VA_ARGS__)
// Definitions are written with plain template, then the instance's UseEveryMember is explicitly
// instantiated, its parameter type being the unparenthesised instance so that deduction picks the
// overload for that container kind. Only the defining unit emits this; every other unit sees just
// the extern template declarations.
#define GAVRONA_DEFINE_EXPORTS(K, A, ...)                                                          \
    GAVRONA_MEMBERS(K, template, A, __VA_ARGS__)                                                   \
    template void gavrona_exports::UseEveryMember(GAVRONA_I(A)&);

// Rows opening with this export copy construction, copy assignment and destruction, but no default
// constructor.
#define GAVRONA_COPYING copy, assign, destroy
// The same plus the default constructor; neither set includes the move constructor or move
// assignment, which have no member macro.
#define GAVRONA_MADE default, copy, assign, destroy

// clang-format off
// The arrays of plain values, base values, field descriptions and arrays.
#define GAVRONA_EXPORTED_VALUE_ARRAYS(X)                                                           \
    X(ARRAY, (PLTX::PltxArray<float>), GAVRONA_COPYING)                                            \
    X(ARRAY, (PLTX::PltxArray<double>), GAVRONA_MADE, GetAt, GetSize, SetAt, SetSize)              \
    X(ARRAY, (PLTX::PltxArray<int>), GAVRONA_MADE, GetAt, GetSize, SetAt, SetSize)                 \
    X(ARRAY, (PLTX::PltxArray<unsigned char>), GAVRONA_COPYING, Copy, FreeExtra, GetCapacity,      \
      GetData, GetGrowSize, GetSize, RemoveAll, RemoveAt, SetCapacity, SetGrowSize, SetSize)       \
    X(ARRAY, (PLTX::PltxArray<unsigned short>), GAVRONA_COPYING)                                   \
    X(ARRAY, (PLTX::PltxArray<unsigned int>), vector, GAVRONA_COPYING, Copy, FreeExtra, GetSize,   \
      RemoveAll)                                                                                   \
    X(ARRAY, (PLTX::PltxArray<uint64_t>), GAVRONA_COPYING)                                         \
    X(ARRAY, (PLTX::PltxArray<void*>), GAVRONA_COPYING)                                            \
    X(ARRAY, (PLTX::PltxArray<unsigned char*>), GAVRONA_COPYING)                                   \
    X(ARRAY, (PLTX::PltxArray<std::pair<int, int>>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxPoint>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxRect>), GAVRONA_COPYING)                                   \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxRect2D>), GAVRONA_COPYING)                                 \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxPoint2D>), GAVRONA_MADE, Add, FreeExtra, GetAt, GetData,   \
      GetSize, InsertAt, RemoveAll, RemoveAt, SetAt, subscript)                                    \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxPoint3D>), GAVRONA_MADE, Add, Append, FreeExtra, GetAt,    \
      GetData, GetSize, InsertAt, RemoveAll, RemoveAt, SetAt, subscript)                           \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxUnicodeString>), GAVRONA_MADE, Add, FreeExtra, GetAt,      \
      GetSize, RemoveAll, subscript)                                                               \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxVariant>), GAVRONA_MADE, GetSize, subscript)               \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxFieldInfo>), GAVRONA_COPYING, GetAt, GetSize, subscript)   \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine>), GAVRONA_COPYING)               \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxArray<PLTX::PltxPoint3D>>), GAVRONA_COPYING)               \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxArray<QZR::QZLayer3D*>>), GAVRONA_COPYING)                 \
    X(ARRAY, (PLTX::PltxArray<PLTX::PltxArray<QZR::QZTextureImage*>>), GAVRONA_COPYING)

// The arrays of the other engine pointers: scenes, layers, geometries, symbols, flights,
// animations, threads and downloads. The arrays never own what they point to.
#define GAVRONA_EXPORTED_POINTER_ARRAYS(X)                                                         \
    X(ARRAY, (PLTX::PltxArray<QZR::_RotationItem*>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::Line3DSymStrokeParam*>), GAVRONA_COPYING)                       \
    X(ARRAY, (PLTX::PltxArray<QZR::LineSymbolModelBaseParam*>), GAVRONA_COPYING)                   \
    X(ARRAY, (PLTX::PltxArray<QZR::LineSymbolSectionBaseParam*>), GAVRONA_COPYING, Add)            \
    X(ARRAY, (PLTX::PltxArray<QZR::QZAnimationKey*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZCurl*>), GAVRONA_COPYING)                                     \
    X(ARRAY, (PLTX::PltxArray<QZR::QZFileParseDefine*>), GAVRONA_COPYING)                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZFillSymbolBase*>), GAVRONA_COPYING)                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZFlyRoute*>), GAVRONA_COPYING)                                 \
    X(ARRAY, (PLTX::PltxArray<QZR::QZFlyRouteStop*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZGeometry*>), GAVRONA_COPYING)                                 \
    X(ARRAY, (PLTX::PltxArray<QZR::QZGeometryDefine*>), GAVRONA_COPYING)                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZIODataRequest*>), GAVRONA_COPYING)                            \
    X(ARRAY, (PLTX::PltxArray<QZR::QZKeyFrame*>), GAVRONA_MADE)                                    \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLayer3D*>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLimitBody*>), GAVRONA_COPYING)                                \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLineSymbolBase*>), GAVRONA_COPYING)                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMapDownloadThread*>), GAVRONA_COPYING)                        \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMarkerSymStroke*>), GAVRONA_COPYING, GetAt, GetSize)          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMatrix4d*>), GAVRONA_MADE, Add)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZNode*>), GAVRONA_COPYING)                                     \
    X(ARRAY, (PLTX::PltxArray<QZR::QZNodeAnimationListener*>), GAVRONA_COPYING)                    \
    X(ARRAY, (PLTX::PltxArray<QZR::QZScene3D*>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSymbolGroup*>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTheme3D*>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTheme3DItem*>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZThreadEx*>), GAVRONA_COPYING)

// The arrays of the drawing side's engine pointers: render objects and operations, tiles,
// meshes, materials, textures and their packages. The arrays never own what they point to.
#define GAVRONA_EXPORTED_RENDER_ARRAYS(X)                                                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZCell*>), GAVRONA_COPYING)                                     \
    X(ARRAY, (PLTX::PltxArray<QZR::QZEntity*>), GAVRONA_MADE, GetSize)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZEntityPagedLOD*>), GAVRONA_COPYING)                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZGlobalBatch*>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZGlobalGridTile*>), GAVRONA_MADE)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZImageData*>), GAVRONA_COPYING)                                \
    X(ARRAY, (PLTX::PltxArray<QZR::QZImageGridTile*>), GAVRONA_MADE)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZIndexPackage*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZInstancing*>), GAVRONA_COPYING)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMaterial*>), GAVRONA_COPYING, Add, ElementAt, FreeExtra,      \
      GetSize, RemoveAll)                                                                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMaterial3D*>), GAVRONA_COPYING)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMesh*>), GAVRONA_COPYING, Add, ElementAt, FreeExtra,          \
      GetSize, InsertAt, RemoveAll, RemoveAt, subscript)                                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZOverlayImage*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZPass*>), GAVRONA_COPYING)                                     \
    X(ARRAY, (PLTX::PltxArray<QZR::QZPipeNodeTile*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderEntityPagedLOD*>), GAVRONA_MADE, GetSize)               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderFeature*>), GAVRONA_MADE)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderGridTile*>), GAVRONA_MADE)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderObject*>), GAVRONA_MADE)                                \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderOperation*>), GAVRONA_COPYING)                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderOperation3D*>), GAVRONA_COPYING)                        \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderOperationGeometry*>), GAVRONA_COPYING)                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderTarget*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderTINTerrainTile*>), GAVRONA_MADE, GetSize)               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRenderVectorTile*>), GAVRONA_COPYING)                         \
    X(ARRAY, (PLTX::PltxArray<QZR::QZStaticGeometry*>), GAVRONA_COPYING)                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTexture*>), GAVRONA_MADE, Add)                                \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTextureData*>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTextureImage*>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTexturePackage*>), GAVRONA_MADE, Add, FreeExtra, GetData,     \
      GetSize, RemoveAll)                                                                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTINTerrainTile*>), GAVRONA_COPYING)                           \
    X(ARRAY, (PLTX::PltxArray<QZR::QZVertexIndexPackage*>), GAVRONA_MADE, Add, FreeExtra,          \
      GetData, GetSize, RemoveAll)                                                                 \
    X(ARRAY, (PLTX::PltxArray<QZR::QZVolumeTextureBlock*>), GAVRONA_MADE)                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZVolumeTile*>), GAVRONA_MADE)                                  \
    X(ARRAY, (PLTX::PltxArray<std::pair<QZR::QZRenderFeature*, QZR::QZRenderFeature*>>),           \
      GAVRONA_COPYING)

// The arrays of engine records.
#define GAVRONA_EXPORTED_RECORD_ARRAYS(X)                                                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZAnimationKey>), GAVRONA_MADE, Add)                            \
    X(ARRAY, (PLTX::PltxArray<QZR::QZMatrix4d>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZVector3d>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZVector4d>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::FlyCameraState>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::FlyRotationOptions>), GAVRONA_MADE)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZ3DGraphItem>), GAVRONA_COPYING)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::ExtendInfo>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::GpuProgramType>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::Line3DSymToken>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::ModelBlock>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::PyramidInfo>), GAVRONA_COPYING)                                 \
    X(ARRAY, (PLTX::PltxArray<QZR::QZColorValue3D>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZCRSBound>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZErrorObj::ErrorInfo>), GAVRONA_COPYING)                       \
    X(ARRAY, (PLTX::PltxArray<QZR::QZFeatureClassDefn>), GAVRONA_COPYING)                          \
    X(ARRAY, (PLTX::PltxArray<QZR::QZFontKey>), GAVRONA_COPYING)                                   \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLayer3DDefine>), GAVRONA_COPYING)                             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLineSymbolBase::ModeLenPair>), GAVRONA_COPYING)               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLineSymbolBaseDrawer::ModeLenPair>), GAVRONA_COPYING)         \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLineSymbolExt::QZExtTokenData>), GAVRONA_COPYING)             \
    X(ARRAY, (PLTX::PltxArray<QZR::QZLogItem>), GAVRONA_COPYING)                                   \
    X(ARRAY, (PLTX::PltxArray<QZR::QZPalette::QZPaletteEntry>), GAVRONA_COPYING)                   \
    X(ARRAY, (PLTX::PltxArray<QZR::QZPlane>), GAVRONA_COPYING)                                     \
    X(ARRAY, (PLTX::PltxArray<QZR::QZQuaternion4d>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZRasterBandInfo>), GAVRONA_COPYING)                            \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSegmentParam>), GAVRONA_COPYING)                              \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSortRenderObjectArray>), GAVRONA_COPYING)                     \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSubmeshLODInfo>), GAVRONA_COPYING)                            \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSymPoint>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::QZTileStorageLevelInfo>), GAVRONA_COPYING)                      \
    X(ARRAY, (PLTX::PltxArray<QZR::RasterInfo>), GAVRONA_COPYING)                                  \
    X(ARRAY, (PLTX::PltxArray<QZR::UserFieldInfo>), GAVRONA_COPYING)                               \
    X(ARRAY, (PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>), GAVRONA_COPYING, GetSize,        \
      subscript)                                                                                   \
    X(ARRAY, (PLTX::PltxArray<QZR::QZDynModelLODInfo>), GAVRONA_MADE, FreeExtra, RemoveAll)        \
    X(ARRAY, (PLTX::PltxArray<QZImagePaletteEntry>), GAVRONA_MADE)                                 \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSubText>), GAVRONA_COPYING, subscript)                        \
    X(ARRAY, (PLTX::PltxArray<QZR::QZSubText3D>), GAVRONA_COPYING, subscript)

// The arrays of the plug-in's own scripting objects, held by shared pointer.
#define GAVRONA_EXPORTED_SCRIPT_ARRAYS(X)                                                          \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXFeature3D>>), GAVRONA_MADE, Add, ElementAt,      \
      FreeExtra, GetSize, InsertAt, RemoveAll, RemoveAt, subscript)                                \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXGeometry>>), GAVRONA_MADE, Add, FreeExtra,       \
      GetAt, GetSize, RemoveAll, RemoveAt, SetAt, subscript)                                       \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXLayer3DServiceInfo>>), GAVRONA_MADE, Add,        \
      FreeExtra, GetAt, GetSize, RemoveAll)                                                        \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXSceneServiceInfo>>), GAVRONA_MADE, Add,          \
      FreeExtra, GetAt, GetSize, RemoveAll)                                                        \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXTheme3DGraphItem>>), GAVRONA_MADE, Add,          \
      FreeExtra, GetSize, InsertAt, RemoveAll, RemoveAt, subscript)                                \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXTheme3DRangeItem>>), GAVRONA_MADE, FreeExtra,    \
      GetSize, RemoveAll, subscript)                                                               \
    X(ARRAY, (PLTX::PltxArray<boost::shared_ptr<VXTheme3DUniqueItem>>), GAVRONA_MADE, Add,         \
      FreeExtra, GetSize, InsertAt, RemoveAll, RemoveAt, subscript)

// The lists.
#define GAVRONA_EXPORTED_LISTS(X)                                                                  \
    X(LIST, (PLTX::PltxList<unsigned int>), GAVRONA_MADE, AddTail, Find, IsEOF, RemoveAt)          \
    X(LIST, (PLTX::PltxList<PLTX::PltxUnicodeString>), GAVRONA_MADE, AddTail, Find,                \
      GetHeadPosition, GetNext, IsEOF, IsEmpty)                                                    \
    X(LIST, (PLTX::PltxList<QZR::EditGeometry3D*>), GAVRONA_COPYING)                               \
    X(LIST, (PLTX::PltxList<QZR::QZLayer3D*>), GAVRONA_MADE, AddHead, AddTail, FindIndex,          \
      InsertBefore)                                                                                \
    X(LIST, (PLTX::PltxList<QZR::QZListener*>), GAVRONA_COPYING)                                   \
    X(LIST, (PLTX::PltxList<QZR::QZRenderObject*>), GAVRONA_COPYING)                               \
    X(LIST, (PLTX::PltxList<QZR::QZTerrainAccessor*>), GAVRONA_COPYING, AddHead, AddTail, Find,    \
      FindIndex, GetAt, GetCount, GetHeadPosition, GetNext, InsertBefore, IsEOF, RemoveAt)         \
    X(LIST, (PLTX::PltxList<QZR::QZTerrainTileCacheEntry*>), GAVRONA_COPYING)                      \
    X(LIST, (PLTX::PltxList<boost::shared_ptr<VXLayer3D>>), GAVRONA_MADE, AddHead, Find,           \
      GetCount, GetHeadPosition, GetNext, IsEOF, IsEmpty, RemoveAll, RemoveAt)                     \
    X(LIST, (PLTX::PltxList<boost::shared_ptr<VXTerrainLayer>>), GAVRONA_MADE, AddHead, AddTail,   \
      Find, GetCount, GetHeadPosition, GetNext, IsEOF, IsEmpty, RemoveAll, RemoveAt)               \
    X(LIST, (PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>), GAVRONA_COPYING)                   \
    X(LIST, (PLTX::PltxList<QZR::QZMapDownloadRequest>), GAVRONA_COPYING)                          \
    X(LIST, (PLTX::PltxList<QZR::QZTerrainManager::TerrainType>), GAVRONA_COPYING, AddTail,        \
      GetHeadPosition, GetNext, RemoveAt, SetAt)

// The dictionaries and the hash tables.
#define GAVRONA_EXPORTED_DICTS(X)                                                                  \
    X(DICT, (PLTX::PltxDict<int, int>), GAVRONA_COPYING)                                           \
    X(DICT, (PLTX::PltxDict<unsigned int, unsigned int>), GAVRONA_MADE)                            \
    X(DICT, (PLTX::PltxDict<int64_t, QZR::QZImageData*>), GAVRONA_COPYING)                         \
    X(DICT, (PLTX::PltxDict<int, QZR::QZSymbol*>), GAVRONA_COPYING)                                \
    X(DICT, (PLTX::PltxDict<int, QZR::QZViewport*>), GAVRONA_COPYING)                              \
    X(DICT, (PLTX::PltxDict<unsigned char, QZR::QZRenderTarget*>), GAVRONA_COPYING)                \
    X(DICT, (PLTX::PltxDict<unsigned int, QZR::QZByteArray*>), GAVRONA_COPYING)                    \
    X(DICT, (PLTX::PltxDict<uint64_t, PLTX::PltxRect2D>), GAVRONA_COPYING)                         \
    X(DICT, (PLTX::PltxDict<uint64_t, QZR::QZTextCodec*>), GAVRONA_COPYING)                        \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, int>), GAVRONA_COPYING)                       \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString>), GAVRONA_MADE,      \
      GetCount, GetStartPosition, IsEOF, Lookup, SetAt, subscript)                                 \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxArray<QZR::QZTextureImage*>>),      \
      GAVRONA_COPYING)                                                                             \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxFieldInfo*>), GAVRONA_COPYING)      \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZAnimationCurve*>), GAVRONA_COPYING)    \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZCameraWorld*>), GAVRONA_COPYING)       \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZGpuProgram*>), GAVRONA_COPYING)        \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZImageData*>), GAVRONA_COPYING)         \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZInstanceLineSymParam*>),               \
      GAVRONA_COPYING)                                                                             \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZInstanceModelSym*>), GAVRONA_COPYING)  \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZMaterial3D*>), GAVRONA_COPYING,        \
      SetAt, subscript)                                                                            \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZParticleEffect*>), GAVRONA_COPYING)    \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZRenderTarget*>), GAVRONA_COPYING)      \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZTheme3DItem*>), GAVRONA_COPYING)       \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZWMTSParams*>), GAVRONA_COPYING)        \
    X(DICT, (PLTX::PltxDict<int, QZR::QZBitmapStroke*>), GAVRONA_COPYING)                          \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>), GAVRONA_COPYING)       \
    X(DICT, (PLTX::PltxDict<int64_t, QZR::QZDataChangedFunc>), GAVRONA_COPYING)                    \
    X(DICT, (PLTX::PltxDict<unsigned int, QZR::QZContainer<QZR::QZErrorObj::ErrorInfo>>),          \
      GAVRONA_COPYING)                                                                             \
    X(DICT, (PLTX::PltxDict<int, QZR::QZFeatureClassDefn>), GAVRONA_COPYING)                       \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZModelDataPtr>), GAVRONA_COPYING)       \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZPass>), GAVRONA_COPYING)               \
    X(DICT, (PLTX::PltxDict<int, QZR::QZRasterStatisticsInfo>), GAVRONA_COPYING)                   \
    X(DICT, (PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZROInstancePtr>), GAVRONA_COPYING)      \
    X(DICT, (PLTX::PltxDict<QZR::QZTextureUnitState::TextureEffectType,                            \
                            QZR::QZTextureUnitState::TextureEffect>), GAVRONA_COPYING)             \
    X(DICT, (PLTX::PltxDict<int64_t, QZR::QZTileDownloadedFunc>), GAVRONA_COPYING, RemoveKey)      \
    X(HASH, (QZR::QZHash<void*>), destroy)                                                         \
    X(HASH, (QZR::QZHash<PLTX::PltxUnicodeString>), destroy, Resize, SetAt)

// Every exported instance.
#define GAVRONA_EXPORTED_CONTAINERS(X)                                                             \
    GAVRONA_EXPORTED_VALUE_ARRAYS(X)                                                               \
    GAVRONA_EXPORTED_POINTER_ARRAYS(X)                                                             \
    GAVRONA_EXPORTED_RENDER_ARRAYS(X)                                                              \
    GAVRONA_EXPORTED_RECORD_ARRAYS(X)                                                              \
    GAVRONA_EXPORTED_SCRIPT_ARRAYS(X)                                                              \
    GAVRONA_EXPORTED_LISTS(X)                                                                      \
    GAVRONA_EXPORTED_DICTS(X)
// clang-format on

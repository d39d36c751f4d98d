// Writes the script table of every scripting class as JSON on standard output: per class, its
// rows in registration order with kind and script types. The reference generator joins it with
// the headers' doc comments.
#include "Analysis/VXContourMap.h"
#include "Analysis/VXProfile.h"
#include "Analysis/VXShadowQuery.h"
#include "Analysis/VXSightline.h"
#include "Analysis/VXSightlineResult.h"
#include "Analysis/VXSkyline.h"
#include "Analysis/VXSlopeMap.h"
#include "Analysis/VXViewShed3D.h"
#include "Bubbles/VXBubble.h"
#include "Bubbles/VXBubbles.h"
#include "Camera/VXCamera.h"
#include "Camera/VXFlyManager.h"
#include "Camera/VXFlyRoute.h"
#include "Camera/VXFlyRoutes.h"
#include "Camera/VXFlyingOperator.h"
#include "Camera/VXLookAt.h"
#include "Camera/VXRouteStop.h"
#include "Camera/VXRouteStops.h"
#include "Control/VXSceneControl.h"
#include "Factory/VXObjectManager.h"
#include "Features/VXFeature.h"
#include "Features/VXFeature3D.h"
#include "Features/VXFeature3Ds.h"
#include "Features/VXFieldInfo.h"
#include "Features/VXFieldInfos.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXBoundingBox.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint.h"
#include "Geometry/VXPoint2D.h"
#include "Geometry/VXPoint2Ds.h"
#include "Geometry/VXPoint3D.h"
#include "Geometry/VXPoint3Ds.h"
#include "Geometry/VXRect.h"
#include "Geometry/VXRectangle2D.h"
#include "Geometry/VXVector3D.h"
#include "Geometry3D/VXGeoCompound.h"
#include "Geometry3D/VXGeoLine3D.h"
#include "Geometry3D/VXGeoModel.h"
#include "Geometry3D/VXGeoModel3D.h"
#include "Geometry3D/VXGeoParticle.h"
#include "Geometry3D/VXGeoPicture3D.h"
#include "Geometry3D/VXGeoPlacemark.h"
#include "Geometry3D/VXGeoPoint3D.h"
#include "Geometry3D/VXGeoRegion3D.h"
#include "Geometry3D/VXGeoSolids.h"
#include "Geometry3D/VXGeoText3D.h"
#include "Geometry3D/VXGeometry3D.h"
#include "Layers/VXHypsometricSetting.h"
#include "Layers/VXLayer3D.h"
#include "Layers/VXLayer3DOSGBFile.h"
#include "Layers/VXLayer3DVolumeFile.h"
#include "Layers/VXLayer3Ds.h"
#include "Layers/VXScreenLayer3D.h"
#include "Layers/VXSelection3D.h"
#include "Layers/VXTerrainLayer.h"
#include "Layers/VXTerrainLayers.h"
#include "Layers/VXTrackingLayer3D.h"
#include "Layers/VXVolume3D.h"
#include "Lists/VXLayer3DServiceInfo.h"
#include "Lists/VXLayer3DServicesList.h"
#include "Lists/VXLayer3DWMTSServiceInfo.h"
#include "Lists/VXLayer3DWMTSServicesList.h"
#include "Lists/VXSceneServiceInfo.h"
#include "Lists/VXSceneServicesList.h"
#include "Models/VXAnimation.h"
#include "Models/VXMaterial.h"
#include "Models/VXMesh.h"
#include "Models/VXMeshes.h"
#include "Models/VXModel.h"
#include "Models/VXNodeAnimation.h"
#include "Models/VXParticleSystem.h"
#include "Requests/VXCacheConfigue.h"
#include "Requests/VXDownloadRequest.h"
#include "Requests/VXLayer3DURLParam.h"
#include "Scene/VXAtmosphere.h"
#include "Scene/VXGlobalImage.h"
#include "Scene/VXScene.h"
#include "Scene/VXSceneOption.h"
#include "Scene/VXSplitter.h"
#include "Scene/VXStereo.h"
#include "Scene/VXSun.h"
#include "Scene/VXUnderground.h"
#include "Services/LayerKinds.h"
#include "Styles/VXGeoStyle3D.h"
#include "Styles/VXTextStyle.h"
#include "Themes/VXTheme3D.h"
#include "Themes/VXTheme3DGraph.h"
#include "Themes/VXTheme3DGraphItem.h"
#include "Themes/VXTheme3DLabel.h"
#include "Themes/VXTheme3DRange.h"
#include "Themes/VXTheme3DRangeItem.h"
#include "Themes/VXTheme3DUnique.h"
#include "Themes/VXTheme3DUniqueItem.h"

#include <KoRender/QZBubble.h>
#include <boost/make_shared.hpp>
#include <firebreath/JSAPIAuto.h>
#include <iostream>
#include <string>

namespace
{

// Wraps the text in double quotes for JSON and puts a backslash before each '"' or '\\'; every
// other byte, non-ASCII included, is copied unchanged.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Maps a member kind to the word written in the "kind" field: a method, a read-only property
// ("get") or a read-write property ("getset").
const char* kindName(FB::MemberKind kind)
{
    switch (kind)
    {
    case FB::MemberKind::Method:
        return "method";
    case FB::MemberKind::ReadOnlyProperty:
        return "get";
    case FB::MemberKind::ReadWriteProperty:
        return "getset";
    }
    // Reached only for a value outside the three enumerators; it also gives the function a return
    // on every path.
    return "unknown";
}

// Shared by every writeTable call: it decides whether a class object is preceded by ",\n", so the
// "classes" array has commas only between entries, and it becomes false after the first class is
// written.
bool firstClass = true;

// Codes above this are not looked for in the code tables.
constexpr int kHighestCode = 4096;

// Writes the table of the object of class C (its table is built by the first one).
template <class C> void writeTable(std::ostream& out, const boost::shared_ptr<C>& object)
{
    out << (firstClass ? "" : ",\n") << "{\"class\": " << quoted(FB::detail::className<C>())
        << ", \"rows\": [";
    firstClass = false;
    // Starts as a bare newline so the first row gets no comma; after each row it becomes ",\n",
    // which puts commas only between rows.
    const char* separator = "\n";
    for (const FB::ScriptTable::Member& row : object->getMemberRows())
    {
        out << separator << "  {\"name\": " << quoted(row.name) << ", \"kind\": \""
            << kindName(row.kind) << "\", \"result\": " << quoted(row.signature.result)
            << ", \"declaringClass\": " << quoted(row.signature.declaringClass)
            << ", \"parameters\": [";
        // Same scheme for the parameter list: no comma before the first parameter and ", " before
        // each later one, so an empty list prints as [].
        const char* comma = "";
        for (const std::string& parameter : row.signature.parameters)
        {
            out << comma << quoted(parameter);
            comma = ", ";
        }
        out << "]}";
        separator = ",\n";
    }
    out << "]}";
}

// Makes one object of C with the arguments and writes its table.
template <class C, class... Args> void dumpClass(std::ostream& out, Args&&... args)
{
    // Forwards the arguments to C's constructor; main passes them only for classes whose
    // constructors need them, such as VXMeshes, VXTheme3D and the SceneLink-taking layers.
    writeTable(out, boost::make_shared<C>(std::forward<Args>(args)...));
}

// The geometry type codes and the class each makes, from the table the factory makes them by.
void dumpGeometryTypes(std::ostream& out)
{
    // Tries every code from 0 through kHighestCode and skips those for which CreateGeometryByType
    // returns null, so gaps between the valid codes cost nothing.
    const char* separator = "\n";
    for (int code = 0; code <= kHighestCode; ++code)
    {
        const boost::shared_ptr<VXGeometry> geometry = CreateGeometryByType(code);
        if (!geometry)
            continue;
        // typeid is taken of the referenced object rather than of the pointer, so with a
        // polymorphic base the output names the concrete class the factory built, not VXGeometry.
        const VXGeometry& made = *geometry;
        out << separator << "  {\"code\": " << code
            << ", \"class\": " << quoted(FB::detail::className(typeid(made))) << "}";
        separator = ",\n";
    }
}

// Kinds above this are not tried on the factory's kind-taking creators.
constexpr int kHighestKind = 64;

// The class each kind of a kind-taking creator of the factory makes, by kind.
template <class Made>
void dumpKinds(std::ostream& out,
               const char* name,
               boost::shared_ptr<Made> (VXObjectManager::*create)(int),
               const char*& separator)
{
    // A fresh factory for each creator; the creator is called through the member pointer, so one
    // template serves every creator that takes an int and returns a shared_ptr.
    VXObjectManager factory;
    // separator is shared by reference with the caller, so the second creator's key is preceded by
    // ",\n" and the first by a newline only.
    out << separator << "  " << quoted(name) << ": [";
    const char* comma = "";
    for (int kind = 0; kind <= kHighestKind; ++kind)
    {
        // Kinds for which the creator returns null are skipped without touching comma, so the
        // array lists only the kinds that make an object.
        const boost::shared_ptr<Made> object = (factory.*create)(kind);
        if (!object)
            continue;
        const Made& made = *object;
        out << comma << "{\"code\": " << kind
            << ", \"class\": " << quoted(FB::detail::className(typeid(made))) << "}";
        comma = ", ";
    }
    out << "]";
    // Set after the key's array is closed, so the next dumpKinds call in the same object writes a
    // comma before its key.
    separator = ",\n";
}

// The kind-taking creators of the factory other than "CreateGeometry" (the geometry table gives
// its codes) and the class each kind makes.
void dumpKindClasses(std::ostream& out)
{
    const char* separator = "\n";
    // Each call adds one "name": [ {code, class}, ... ] member to the "kindClasses" object.
    dumpKinds(out, "CreateFeature3D", &VXObjectManager::CreateFeature3D, separator);
    dumpKinds(out, "CreateTheme3D", &VXObjectManager::CreateTheme3D, separator);
}

std::string text(const char16_t* name)
{
    // The kinds' names are ASCII.
    std::string ascii;
    // Stops at the first zero unit, and a null pointer gives an empty string; each UTF-16 unit is
    // narrowed by a plain cast.
    for (; name && *name; ++name)
        ascii += static_cast<char>(*name);
    return ascii;
}

// The layer kinds by type code, with the names servers and scene documents give them.
void dumpLayerKinds(std::ostream& out)
{
    const char* separator = "\n";
    for (int code = 0; code <= kHighestCode; ++code)
    {
        // ByType returns null for codes with no layer kind, and these are skipped like the gaps in
        // the geometry codes.
        const LayerKinds::LayerKind* kind = LayerKinds::ByType(code);
        if (!kind)
            continue;
        out << separator << "  {\"code\": " << code << ", \"listNames\": [";
        const char* comma = "";
        // Null entries in listNames are skipped without writing a comma, so only the names present
        // reach the output.
        for (const char16_t* name : kind->listNames)
        {
            if (!name)
                continue;
            out << comma << quoted(text(name));
            comma = ", ";
        }
        // documentName also passes through text, so a null name is written as "".
        out << "], \"documentName\": " << quoted(text(kind->documentName)) << "}";
        separator = ",\n";
    }
}

} // namespace

// Writes one JSON object with four keys in a fixed order: "classes", "geometryTypes", "layerKinds"
// and "kindClasses". main writes the brackets and the key names, and each section writer writes
// its own entries with leading separators.
int main()
{
    std::ostream& out = std::cout;
    out << "{\"classes\": [\n";
    // The order of these calls is the order of the "classes" array; the first one to reach
    // writeTable is the one written without a leading comma.
    dumpClass<VXAnimation>(out);
    dumpClass<VXAtmosphere>(out);
    dumpClass<VXBoundingBox>(out);
    dumpClass<VXBubble>(out);
    dumpClass<VXBubbles>(out);
    dumpClass<VXCacheConfigue>(out);
    dumpClass<VXCamera>(out);
    dumpClass<VXContourMap>(out);
    dumpClass<VXDownloadRequest>(out);
    dumpClass<VXFeature>(out);
    dumpClass<VXFeature3D>(out);
    dumpClass<VXFeature3Ds>(out);
    dumpClass<VXFieldInfo>(out);
    dumpClass<VXFieldInfos>(out);
    dumpClass<VXFlyManager>(out);
    dumpClass<VXFlyRoute>(out);
    dumpClass<VXFlyRoutes>(out);
    dumpClass<VXFlyingOperator>(out);
    dumpClass<VXGeoBox>(out);
    dumpClass<VXGeoCircle3D>(out);
    dumpClass<VXGeoCompound>(out);
    dumpClass<VXGeoCone>(out);
    dumpClass<VXGeoCylinder>(out);
    dumpClass<VXGeoEllipsoid>(out);
    dumpClass<VXGeoHemiSphere>(out);
    dumpClass<VXGeoLine3D>(out);
    dumpClass<VXGeoModel>(out);
    dumpClass<VXGeoModel3D>(out);
    dumpClass<VXGeoParticle>(out);
    dumpClass<VXGeoPicture3D>(out);
    dumpClass<VXGeoPie3D>(out);
    dumpClass<VXGeoPieCylinder>(out);
    dumpClass<VXGeoPlacemark>(out);
    dumpClass<VXGeoPoint3D>(out);
    dumpClass<VXGeoPyramid>(out);
    dumpClass<VXGeoRegion3D>(out);
    dumpClass<VXGeoSphere>(out);
    dumpClass<VXGeoStyle3D>(out);
    dumpClass<VXGeoText3D>(out);
    dumpClass<VXGeometry>(out);
    dumpClass<VXGeometry3D>(out);
    dumpClass<VXGlobalImage>(out);
    dumpClass<VXHypsometricSetting>(out);
    dumpClass<VXLayer3D>(out);
    dumpClass<VXLayer3DOSGBFile>(out);
    dumpClass<VXLayer3DServiceInfo>(out);
    dumpClass<VXLayer3DServicesList>(out);
    dumpClass<VXLayer3DURLParam>(out);
    dumpClass<VXLayer3DVolumeFile>(out);
    dumpClass<VXLayer3DWMTSServiceInfo>(out);
    dumpClass<VXLayer3DWMTSServicesList>(out);
    dumpClass<VXLayer3Ds>(out);
    dumpClass<VXLookAt>(out);
    dumpClass<VXMaterial>(out);
    dumpClass<VXMesh>(out);
    // VXMeshes is built with two null constructor arguments; its table is the same whatever object
    // it is read from.
    dumpClass<VXMeshes>(out, nullptr, nullptr);
    dumpClass<VXModel>(out);
    // VXNodeAnimation comes from its Create function rather than make_shared, so writeTable is
    // called directly with the class named explicitly.
    writeTable<VXNodeAnimation>(out, VXNodeAnimation::Create(nullptr));
    dumpClass<VXObjectManager>(out);
    dumpClass<VXParticleSystem>(out);
    dumpClass<VXPoint>(out);
    dumpClass<VXPoint2D>(out);
    dumpClass<VXPoint2Ds>(out);
    dumpClass<VXPoint3D>(out);
    dumpClass<VXPoint3Ds>(out);
    dumpClass<VXProfile>(out);
    dumpClass<VXRect>(out);
    dumpClass<VXRectangle2D>(out);
    dumpClass<VXRouteStop>(out);
    dumpClass<VXRouteStops>(out);
    dumpClass<VXScene>(out);
    dumpClass<VXSceneControl>(out);
    dumpClass<VXSceneOption>(out);
    dumpClass<VXSceneServiceInfo>(out);
    dumpClass<VXSceneServicesList>(out);
    // The layer is given a default-constructed SceneLink, enough to build the object and read its
    // table; VXTrackingLayer3D below is built the same way.
    dumpClass<VXScreenLayer3D>(out, SceneLink());
    dumpClass<VXSelection3D>(out);
    dumpClass<VXShadowQuery>(out);
    dumpClass<VXSightline>(out);
    dumpClass<VXSightlineResult>(out);
    dumpClass<VXSkyline>(out);
    dumpClass<VXSlopeMap>(out);
    dumpClass<VXSplitter>(out);
    dumpClass<VXStereo>(out);
    dumpClass<VXSun>(out);
    dumpClass<VXTerrainLayer>(out);
    dumpClass<VXTerrainLayers>(out);
    dumpClass<VXTextPart3D>(out);
    dumpClass<VXTextStyle>(out);
    // VXTheme3D takes one constructor argument, passed here as null.
    dumpClass<VXTheme3D>(out, nullptr);
    dumpClass<VXTheme3DGraph>(out);
    dumpClass<VXTheme3DGraphItem>(out);
    dumpClass<VXTheme3DLabel>(out);
    dumpClass<VXTheme3DRange>(out);
    dumpClass<VXTheme3DRangeItem>(out);
    dumpClass<VXTheme3DUnique>(out);
    dumpClass<VXTheme3DUniqueItem>(out);
    dumpClass<VXTrackingLayer3D>(out, SceneLink());
    dumpClass<VXUnderground>(out);
    dumpClass<VXVector3D>(out);
    dumpClass<VXViewShed3D>(out);
    dumpClass<VXVolume3D>(out);
    // Closes the "classes" array begun above and opens the next key; each section's entries end
    // without a separator, so the "\n]" that follows stays valid JSON.
    out << "\n],\n\"geometryTypes\": [";
    dumpGeometryTypes(out);
    out << "\n],\n\"layerKinds\": [";
    dumpLayerKinds(out);
    out << "\n],\n\"kindClasses\": {";
    dumpKindClasses(out);
    // Closes the "kindClasses" object and then the outer object, ending the output with a newline.
    out << "\n}}\n";
    return 0;
}

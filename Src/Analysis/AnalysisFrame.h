#pragma once

#include "Conversions.h"

#include <KoBase/PltxPoint3D.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

namespace PLTX
{
class PltxColorDictTable;
}

namespace QZR
{
class QZAnalysis3D;
class QZGeometry;
class QZScene3D;
} // namespace QZR

namespace FB
{
class JSAPI;
}

class VXGeometry;
class VXPoint3D;
class VXRectangle2D;
class VXScene;

/// What the analysis wrappers share and do not depend on their engine class: the engine side of
/// "Build" and "Clear", packed colours, 3D points and colour dictionaries at the script
/// boundary, and coverage areas.
namespace AnalysisFrame
{
/// The engine scene of the analysis's scene object; null without one, or once it detached.
QZR::QZScene3D* EngineScene(const boost::shared_ptr<VXScene>& scene);

/// Logs why "Build" computes nothing: `reason` follows "Build: ". `refused` tells whether the
/// call gives false (an error) or goes on (a warning).
void LogBuildProblem(const char* reason, bool refused);

/// True, with a log record, when the scene's analysis list holds another object of the
/// analysis's name.
bool IsNameTaken(const QZR::QZAnalysis3D& analysis, const QZR::QZScene3D& scene);
/// Makes the scene the root's active one when `activate`, then puts the analysis in the scene's
/// analysis list unless it is there already.
void AddToScene(QZR::QZAnalysis3D& analysis, QZR::QZScene3D& scene, bool activate);
/// Takes the analysis, and no other object of its name, out of the scene's analysis list; true
/// when it is no longer in the list afterwards.
bool RemoveFromScene(QZR::QZAnalysis3D& analysis, QZR::QZScene3D& scene);

/// True when every coordinate of the point is a finite number.
bool IsPlace(const PLTX::PltxPoint3D& point);
/// A new point holding the value.
boost::shared_ptr<VXPoint3D> NewPoint(const PLTX::PltxPoint3D& point);

/// A dictionary of the values and colours, index by index; nothing, with a log record, when the
/// two arrays differ in length.
bool MakeColorDictionary(const std::vector<double>& values,
                         const std::vector<ScriptColor>& colors,
                         PLTX::PltxColorDictTable& table);
/// The dictionary's colours in its order.
std::vector<int> ColorTable(const PLTX::PltxColorDictTable& table);
/// The dictionary's values in its order.
std::vector<double> DictionaryValues(const PLTX::PltxColorDictTable& table);

/// A new engine region through the rectangle's corners (left top, left bottom, right bottom,
/// right top) at altitude 0; the caller owns it.
QZR::QZGeometry* RegionOfRectangle(const VXRectangle2D& rectangle);
/// A new rectangle of the geometry's bounds; all 0 for null.
boost::shared_ptr<VXRectangle2D> BoundsOf(const QZR::QZGeometry* geometry);
/// A wrapper of the class for the geometry's type that never deletes it, keeping `holder`
/// alive; null for null or a type without a class.
boost::shared_ptr<VXGeometry> ViewOf(QZR::QZGeometry* geometry,
                                     const boost::shared_ptr<const FB::JSAPI>& holder);
/// A copy of the wrapper's engine geometry that the caller owns; null, with a log record, for
/// null or a geometry the engine cannot copy.
QZR::QZGeometry* CopyOf(const boost::shared_ptr<VXGeometry>& geometry);
/// Deletes a geometry made by CopyOf that nobody took.
void Discard(QZR::QZGeometry* geometry);
} // namespace AnalysisFrame

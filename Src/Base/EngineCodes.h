#pragma once

/// Codes and units the engine speaks: angles, the earth's size and scene types (geometry type codes
/// are the engine classes' `kType`). One home for each, so no source redeclares them.
namespace EngineCodes
{
/// Multiply degrees by this to get radians.
constexpr double kDegreesToRadians = 0.017453292519943295;
/// Multiply radians by this to get degrees.
constexpr double kRadiansToDegrees = 57.29577951308232;
/// Radius of the sphere the engine measures the globe on, in metres.
constexpr double kEarthRadius = 6378137.0;

/// Scene type of a plane (the engine's `QZMathEngine::m_msSceneType`, `QZScene3D::GetType`):
/// its extent is computed again whenever its layers change.
constexpr int kPlaneSceneType = 2;
} // namespace EngineCodes

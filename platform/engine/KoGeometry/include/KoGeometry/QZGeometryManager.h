#pragma once

namespace QZR
{
class QZGeometry;

/// The engine's operations on geometries of any class.
class QZGeometryManager
{
public:
    /// A copy of the geometry, of the same class, that the caller owns; null for null, and
    /// while the test switch `SetCloneFails` is on.
    static QZGeometry* CloneGeometry(const QZGeometry* geometry);

    /// Test switch: while on, `CloneGeometry` fails as the engine does when it runs out of
    /// memory.
    static void SetCloneFails(bool fails);
};

} // namespace QZR

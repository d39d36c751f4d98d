#pragma once

namespace QZR
{
class QZLayer3D;
class QZTerrainAccessor;

/// Makes layers by kind, outside any collection.
///
/// The scene library makes the plain kinds itself; libraries with layer classes of their own
/// (KoLayer3DFile) register a maker for their kinds when they are loaded.
class QZLayer3DManager
{
public:
    /// Makes a layer of one kind.
    using Maker = QZLayer3D* (*)(int kind);

    /// A new, unopened layer of the kind, which the caller owns; null for a kind without a
    /// maker and while the test switch is on. Recorded in the call journal.
    static QZLayer3D* CreateLayer3D(int kind);
    /// A new, unopened terrain accessor of the terrain type, which the caller owns; null while
    /// the test switch is on. Recorded in the call journal.
    static QZTerrainAccessor* CreateTerrainAccessor(int type);
    /// Makes `maker` the maker of the kind (replacing one there).
    static void RegisterLayer3DMaker(int kind, Maker maker);

    /// Test switch: while on, CreateLayer3D and CreateTerrainAccessor give null.
    static void SetCreateFails(bool fails);
};

} // namespace QZR

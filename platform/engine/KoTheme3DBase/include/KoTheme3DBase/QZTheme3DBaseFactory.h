#pragma once

namespace QZR
{
class QZTheme3D;

/// Makes and copies thematic maps.
class QZTheme3DBaseFactory
{
public:
    /// A copy of the map, of the same kind, that the caller owns; null for null and while the
    /// test switch is on.
    QZTheme3D* CloneTheme3D(const QZTheme3D* theme);

    /// Test switch: while on, CloneTheme3D fails.
    static void SetCloneFails(bool fails);
};

} // namespace QZR

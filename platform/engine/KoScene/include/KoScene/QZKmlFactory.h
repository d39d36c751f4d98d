#pragma once

namespace QZR
{
class QZKmlContainer3D;
class QZKmlFeature3D;

/// Makes the engine's KML objects. One factory per process.
class QZKmlFactory
{
public:
    /// The process's factory; null while the test switch is on.
    static QZKmlFactory* GetKmlFactory();
    /// A new feature that the caller owns.
    QZKmlFeature3D* CreateKmlFeature();
    /// A new empty folder that the caller owns.
    QZKmlContainer3D* CreateKmlContainer();

    /// Test switch: while on, the engine has no KML factory.
    static void SetNoFactory(bool none);
};

} // namespace QZR

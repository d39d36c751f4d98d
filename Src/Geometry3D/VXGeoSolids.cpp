/*
 * Constructors for the ten parametric solids. Each passes RegisterSolid a lambda that adds the
 * solid's parameter rows, and RegisterSolid then appends "CenterPoint" and "GetModel" and gives
 * the wrapper a new engine solid. In every row, S is the wrapper whose Read and Write templates
 * are instantiated, and E is the engine class whose getter and setter they forward to. A row's
 * script name and its engine accessor need not match, so the name a script uses is fixed only
 * here.
 */
#include "Geometry3D/VXGeoSolids.h"

VXGeoSphere::VXGeoSphere()
{
    using S = VXGeoSphere;
    using E = QZR::QZGeoSphere;
    // "Radius" is the sphere's only row. The half sphere, cone and disc register the same name
    // over their own engine's GetRadius and SetRadius.
    RegisterSolid<S>([](auto& r)
                     { r.GetSet("Radius", &S::Read<&E::GetRadius>, &S::Write<&E::SetRadius>); });
}

VXGeoHemiSphere::VXGeoHemiSphere()
{
    using S = VXGeoHemiSphere;
    using E = QZR::QZGeoHemiSphere;
    RegisterSolid<S>([](auto& r)
                     { r.GetSet("Radius", &S::Read<&E::GetRadius>, &S::Write<&E::SetRadius>); });
}

VXGeoBox::VXGeoBox()
{
    using S = VXGeoBox;
    using E = QZR::QZGeoBox;
    RegisterSolid<S>(
        [](auto& r)
        {
            // The script names drop the engine's "Box" prefix: "Length" reads GetBoxLength, and so
            // on.
            r.GetSet("Length", &S::Read<&E::GetBoxLength>, &S::Write<&E::SetBoxLength>);
            r.GetSet("Width", &S::Read<&E::GetBoxWidth>, &S::Write<&E::SetBoxWidth>);
            r.GetSet("Height", &S::Read<&E::GetBoxHeight>, &S::Write<&E::SetBoxHeight>);
        });
}

VXGeoCylinder::VXGeoCylinder()
{
    using S = VXGeoCylinder;
    using E = QZR::QZGeoCylinder;
    RegisterSolid<S>(
        [](auto& r)
        {
            // The top and bottom radii are separate rows and are written independently, so unequal
            // values describe a truncated cone rather than a cylinder.
            r.GetSet("RadiusTop", &S::Read<&E::GetRadiusTop>, &S::Write<&E::SetRadiusTop>);
            r.GetSet("RadiusBottom", &S::Read<&E::GetRadiusBottom>, &S::Write<&E::SetRadiusBottom>);
            r.GetSet("Height", &S::Read<&E::GetHeight>, &S::Write<&E::SetHeight>);
        });
}

VXGeoCone::VXGeoCone()
{
    using S = VXGeoCone;
    using E = QZR::QZGeoCone;
    RegisterSolid<S>(
        [](auto& r)
        {
            // The cone has a single "Radius" plus "Height", unlike the cylinder's two radii.
            r.GetSet("Radius", &S::Read<&E::GetRadius>, &S::Write<&E::SetRadius>);
            r.GetSet("Height", &S::Read<&E::GetHeight>, &S::Write<&E::SetHeight>);
        });
}

VXGeoPyramid::VXGeoPyramid()
{
    using S = VXGeoPyramid;
    using E = QZR::QZGeoPyramid;
    RegisterSolid<S>(
        [](auto& r)
        {
            // Unlike the box, the pyramid keeps the engine's "Pyramid" prefix in its script names.
            r.GetSet(
                "PyramidLength", &S::Read<&E::GetPyramidLength>, &S::Write<&E::SetPyramidLength>);
            r.GetSet("PyramidWidth", &S::Read<&E::GetPyramidWidth>, &S::Write<&E::SetPyramidWidth>);
            r.GetSet(
                "PyramidHeight", &S::Read<&E::GetPyramidHeight>, &S::Write<&E::SetPyramidHeight>);
        });
}

VXGeoPie3D::VXGeoPie3D()
{
    using S = VXGeoPie3D;
    using E = QZR::QZGeoPie3D;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet(
                "SemiMajorAxis", &S::Read<&E::GetSemiMajorAxis>, &S::Write<&E::SetSemiMajorAxis>);
            r.GetSet(
                "SemiMinorAxis", &S::Read<&E::GetSemiMinorAxis>, &S::Write<&E::SetSemiMinorAxis>);
            r.GetSet("StartAngle", &S::Read<&E::GetStartAngle>, &S::Write<&E::SetStartAngle>);
            r.GetSet("EndAngle", &S::Read<&E::GetEndAngle>, &S::Write<&E::SetEndAngle>);
            // The engine pair GetAngle and SetAngle is exposed here as "RotationAngle". The
            // ellipsoid exposes its own GetAngle and SetAngle as "Angle", so the script name
            // differs by class.
            r.GetSet("RotationAngle", &S::Read<&E::GetAngle>, &S::Write<&E::SetAngle>);
        });
}

VXGeoCircle3D::VXGeoCircle3D()
{
    using S = VXGeoCircle3D;
    using E = QZR::QZGeoCircle3D;
    RegisterSolid<S>([](auto& r)
                     { r.GetSet("Radius", &S::Read<&E::GetRadius>, &S::Write<&E::SetRadius>); });
}

VXGeoPieCylinder::VXGeoPieCylinder()
{
    using S = VXGeoPieCylinder;
    using E = QZR::QZGeoPieCylinder;
    RegisterSolid<S>(
        [](auto& r)
        {
            // These are the five rows of VXGeoPie3D, each under the same name, followed by
            // "Height".
            r.GetSet(
                "SemiMajorAxis", &S::Read<&E::GetSemiMajorAxis>, &S::Write<&E::SetSemiMajorAxis>);
            r.GetSet(
                "SemiMinorAxis", &S::Read<&E::GetSemiMinorAxis>, &S::Write<&E::SetSemiMinorAxis>);
            r.GetSet("StartAngle", &S::Read<&E::GetStartAngle>, &S::Write<&E::SetStartAngle>);
            r.GetSet("EndAngle", &S::Read<&E::GetEndAngle>, &S::Write<&E::SetEndAngle>);
            r.GetSet("RotationAngle", &S::Read<&E::GetAngle>, &S::Write<&E::SetAngle>);
            r.GetSet("Height", &S::Read<&E::GetHeight>, &S::Write<&E::SetHeight>);
        });
}

VXGeoEllipsoid::VXGeoEllipsoid()
{
    using S = VXGeoEllipsoid;
    using E = QZR::QZGeoEllipsoid;
    RegisterSolid<S>(
        [](auto& r)
        {
            // The three semi-axes are registered in engine order (Pri, Sec, Thi), followed by the
            // rotation as "Angle".
            r.GetSet("PriAxis", &S::Read<&E::GetPriAxis>, &S::Write<&E::SetPriAxis>);
            r.GetSet("SecAxis", &S::Read<&E::GetSecAxis>, &S::Write<&E::SetSecAxis>);
            r.GetSet("ThiAxis", &S::Read<&E::GetThiAxis>, &S::Write<&E::SetThiAxis>);
            r.GetSet("Angle", &S::Read<&E::GetAngle>, &S::Write<&E::SetAngle>);
        });
}

#include "Geometry3D/VXGeoSolids.h"

VXGeoSphere::VXGeoSphere()
{
    using S = VXGeoSphere;
    using E = QZR::QZGeoSphere;
    RegisterSolid<S>(
        [](auto& r)
        { r.GetSet("Radius", &S::GetParameter<&E::GetRadius>, &S::SetParameter<&E::SetRadius>); });
}

VXGeoHemiSphere::VXGeoHemiSphere()
{
    using S = VXGeoHemiSphere;
    using E = QZR::QZGeoHemiSphere;
    RegisterSolid<S>(
        [](auto& r)
        { r.GetSet("Radius", &S::GetParameter<&E::GetRadius>, &S::SetParameter<&E::SetRadius>); });
}

VXGeoBox::VXGeoBox()
{
    using S = VXGeoBox;
    using E = QZR::QZGeoBox;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet(
                "Length", &S::GetParameter<&E::GetBoxLength>, &S::SetParameter<&E::SetBoxLength>);
            r.GetSet("Width", &S::GetParameter<&E::GetBoxWidth>, &S::SetParameter<&E::SetBoxWidth>);
            r.GetSet(
                "Height", &S::GetParameter<&E::GetBoxHeight>, &S::SetParameter<&E::SetBoxHeight>);
        });
}

VXGeoCylinder::VXGeoCylinder()
{
    using S = VXGeoCylinder;
    using E = QZR::QZGeoCylinder;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet("RadiusTop",
                     &S::GetParameter<&E::GetRadiusTop>,
                     &S::SetParameter<&E::SetRadiusTop>);
            r.GetSet("RadiusBottom",
                     &S::GetParameter<&E::GetRadiusBottom>,
                     &S::SetParameter<&E::SetRadiusBottom>);
            r.GetSet("Height", &S::GetParameter<&E::GetHeight>, &S::SetParameter<&E::SetHeight>);
        });
}

VXGeoCone::VXGeoCone()
{
    using S = VXGeoCone;
    using E = QZR::QZGeoCone;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet("Radius", &S::GetParameter<&E::GetRadius>, &S::SetParameter<&E::SetRadius>);
            r.GetSet("Height", &S::GetParameter<&E::GetHeight>, &S::SetParameter<&E::SetHeight>);
        });
}

VXGeoPyramid::VXGeoPyramid()
{
    using S = VXGeoPyramid;
    using E = QZR::QZGeoPyramid;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet("PyramidLength",
                     &S::GetParameter<&E::GetPyramidLength>,
                     &S::SetParameter<&E::SetPyramidLength>);
            r.GetSet("PyramidWidth",
                     &S::GetParameter<&E::GetPyramidWidth>,
                     &S::SetParameter<&E::SetPyramidWidth>);
            r.GetSet("PyramidHeight",
                     &S::GetParameter<&E::GetPyramidHeight>,
                     &S::SetParameter<&E::SetPyramidHeight>);
        });
}

VXGeoPie3D::VXGeoPie3D()
{
    using S = VXGeoPie3D;
    using E = QZR::QZGeoPie3D;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet("SemiMajorAxis",
                     &S::GetParameter<&E::GetSemiMajorAxis>,
                     &S::SetParameter<&E::SetSemiMajorAxis>);
            r.GetSet("SemiMinorAxis",
                     &S::GetParameter<&E::GetSemiMinorAxis>,
                     &S::SetParameter<&E::SetSemiMinorAxis>);
            r.GetSet("StartAngle",
                     &S::GetParameter<&E::GetStartAngle>,
                     &S::SetParameter<&E::SetStartAngle>);
            r.GetSet(
                "EndAngle", &S::GetParameter<&E::GetEndAngle>, &S::SetParameter<&E::SetEndAngle>);
            r.GetSet(
                "RotationAngle", &S::GetParameter<&E::GetAngle>, &S::SetParameter<&E::SetAngle>);
        });
}

VXGeoCircle3D::VXGeoCircle3D()
{
    using S = VXGeoCircle3D;
    using E = QZR::QZGeoCircle3D;
    RegisterSolid<S>(
        [](auto& r)
        { r.GetSet("Radius", &S::GetParameter<&E::GetRadius>, &S::SetParameter<&E::SetRadius>); });
}

VXGeoPieCylinder::VXGeoPieCylinder()
{
    using S = VXGeoPieCylinder;
    using E = QZR::QZGeoPieCylinder;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet("SemiMajorAxis",
                     &S::GetParameter<&E::GetSemiMajorAxis>,
                     &S::SetParameter<&E::SetSemiMajorAxis>);
            r.GetSet("SemiMinorAxis",
                     &S::GetParameter<&E::GetSemiMinorAxis>,
                     &S::SetParameter<&E::SetSemiMinorAxis>);
            r.GetSet("StartAngle",
                     &S::GetParameter<&E::GetStartAngle>,
                     &S::SetParameter<&E::SetStartAngle>);
            r.GetSet(
                "EndAngle", &S::GetParameter<&E::GetEndAngle>, &S::SetParameter<&E::SetEndAngle>);
            r.GetSet(
                "RotationAngle", &S::GetParameter<&E::GetAngle>, &S::SetParameter<&E::SetAngle>);
            r.GetSet("Height", &S::GetParameter<&E::GetHeight>, &S::SetParameter<&E::SetHeight>);
        });
}

VXGeoEllipsoid::VXGeoEllipsoid()
{
    using S = VXGeoEllipsoid;
    using E = QZR::QZGeoEllipsoid;
    RegisterSolid<S>(
        [](auto& r)
        {
            r.GetSet("PriAxis", &S::GetParameter<&E::GetPriAxis>, &S::SetParameter<&E::SetPriAxis>);
            r.GetSet("SecAxis", &S::GetParameter<&E::GetSecAxis>, &S::SetParameter<&E::SetSecAxis>);
            r.GetSet("ThiAxis", &S::GetParameter<&E::GetThiAxis>, &S::SetParameter<&E::SetThiAxis>);
            r.GetSet("Angle", &S::GetParameter<&E::GetAngle>, &S::SetParameter<&E::SetAngle>);
        });
}

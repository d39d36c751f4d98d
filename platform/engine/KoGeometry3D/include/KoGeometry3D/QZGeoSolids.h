#pragma once

#include <KoGeometry3D/QZGeoSolid.h>

// The ten parametric solids. Each keeps its parameters as given (no range check) and is a shape
// only while its lengths are positive and finite; a new one has the defaults stated with it.
// Round shapes lie about the position, standing shapes (cylinder, cone, pyramid, hemisphere,
// pie cylinder) stand on it, and the flat ones (pie, circle) lie in its horizontal plane.

namespace QZR
{
/// A sphere of radius 1 when new (type 1203).
class QZGeoSphere : public QZGeoSolid
{
public:
    static constexpr int kType = 1203;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoSphere(*this); }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_radius = 1;
};

/// The upper half of a sphere of radius 1 when new, standing on its flat side (type 1204).
class QZGeoHemiSphere : public QZGeoSolid
{
public:
    static constexpr int kType = 1204;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoHemiSphere(*this); }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_radius = 1;
};

/// A box of length (x), width (y) and height (z) 1 when new, centred on the position
/// (type 1205).
class QZGeoBox : public QZGeoSolid
{
public:
    static constexpr int kType = 1205;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoBox(*this); }
    double GetBoxLength() const { return m_length; }
    /// Always true.
    bool SetBoxLength(double length);
    double GetBoxWidth() const { return m_width; }
    /// Always true.
    bool SetBoxWidth(double width);
    double GetBoxHeight() const { return m_height; }
    /// Always true.
    bool SetBoxHeight(double height);

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_length = 1;
    double m_width = 1;
    double m_height = 1;
};

/// A cylinder or truncated cone of top and bottom radius 1 and height 1 when new (type 1206);
/// one radius may be 0.
class QZGeoCylinder : public QZGeoSolid
{
public:
    static constexpr int kType = 1206;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoCylinder(*this); }
    double GetRadiusTop() const { return m_radiusTop; }
    void SetRadiusTop(double radius) { m_radiusTop = radius; }
    double GetRadiusBottom() const { return m_radiusBottom; }
    void SetRadiusBottom(double radius) { m_radiusBottom = radius; }
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_radiusTop = 1;
    double m_radiusBottom = 1;
    double m_height = 1;
};

/// A cone of base radius 1 and height 1 when new (type 1207).
class QZGeoCone : public QZGeoSolid
{
public:
    static constexpr int kType = 1207;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoCone(*this); }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_radius = 1;
    double m_height = 1;
};

/// A pyramid over a rectangle of length (x) and width (y) 1, height 1 when new (type 1208).
class QZGeoPyramid : public QZGeoSolid
{
public:
    static constexpr int kType = 1208;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoPyramid(*this); }
    double GetPyramidLength() const { return m_length; }
    /// Always true.
    bool SetPyramidLength(double length);
    double GetPyramidWidth() const { return m_width; }
    /// Always true.
    bool SetPyramidWidth(double width);
    double GetPyramidHeight() const { return m_height; }
    /// Always true.
    bool SetPyramidHeight(double height);

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_length = 1;
    double m_width = 1;
    double m_height = 1;
};

/// A flat sector of an ellipse (type 1209): semi-axes 1 and 1, from angle 0 to 90 degrees,
/// turned by 0 degrees about the vertical when new. Angles are the ellipse's parameter angles,
/// counter-clockwise from the major axis; a sweep of 360 degrees or more is the whole ellipse.
class QZGeoPie3D : public QZGeoSolid
{
public:
    static constexpr int kType = 1209;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoPie3D(*this); }
    double GetSemiMajorAxis() const { return m_semiMajor; }
    void SetSemiMajorAxis(double length) { m_semiMajor = length; }
    double GetSemiMinorAxis() const { return m_semiMinor; }
    void SetSemiMinorAxis(double length) { m_semiMinor = length; }
    double GetStartAngle() const { return m_startAngle; }
    void SetStartAngle(double angle) { m_startAngle = angle; }
    double GetEndAngle() const { return m_endAngle; }
    void SetEndAngle(double angle) { m_endAngle = angle; }
    /// Turn of the ellipse about the vertical, in degrees.
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

    /// The sector's area in square units.
    double SectorArea() const;
    /// The box of the sector at height 0.
    QZBoundingBox SectorBox() const;
    /// The points of the sector's arc, `slices` segments long.
    std::vector<QZVector3d> Arc(int slices) const;
    /// True when the sector is the whole ellipse.
    bool IsWhole() const;

private:
    double m_semiMajor = 1;
    double m_semiMinor = 1;
    double m_startAngle = 0;
    double m_endAngle = 90;
    double m_angle = 0;
};

/// A flat disc of radius 1 when new (type 1210).
class QZGeoCircle3D : public QZGeoSolid
{
public:
    static constexpr int kType = 1210;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoCircle3D(*this); }
    double GetRadius() const { return m_radius; }
    void SetRadius(double radius) { m_radius = radius; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_radius = 1;
};

/// A sector of QZGeoPie3D raised to a height, 1 when new (type 1211).
class QZGeoPieCylinder : public QZGeoPie3D
{
public:
    static constexpr int kType = 1211;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoPieCylinder(*this); }
    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_height = 1;
};

/// An ellipsoid of semi-axes 1, 1 and 1 (x, y, z) turned by 0 degrees about the vertical when
/// new (type 1212).
class QZGeoEllipsoid : public QZGeoSolid
{
public:
    static constexpr int kType = 1212;
    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoEllipsoid(*this); }
    double GetPriAxis() const { return m_priAxis; }
    /// Always true.
    bool SetPriAxis(double length);
    double GetSecAxis() const { return m_secAxis; }
    /// Always true.
    bool SetSecAxis(double length);
    double GetThiAxis() const { return m_thiAxis; }
    /// Always true.
    bool SetThiAxis(double length);
    /// Turn about the vertical, in degrees.
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }

protected:
    bool HasShape() const override;
    QZBoundingBox LocalBox() const override;
    double LocalVolume() const override;
    void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const override;

private:
    double m_priAxis = 1;
    double m_secAxis = 1;
    double m_thiAxis = 1;
    double m_angle = 0;
};

} // namespace QZR

/*
 * Implements the concrete solids. For each one, HasShape checks its dimensions, LocalBox and
 * LocalVolume describe it in local coordinates, and BuildMesh feeds a MeshBuilder. Curved surfaces
 * come from two helpers: addEllipsoid maps a grid onto latitude and longitude, and addFrustum
 * sweeps a radius linearly up the height and caps the ends with fans. Box and pyramid build flat
 * faces with their own normals and ignore slices and stacks. The pie shapes share Arc and
 * SectorBox from QZGeoPie3D, and their angles, like the ellipsoid's, are in degrees converted with
 * kDegree.
 */
#include <KoGeometry3D/QZGeoSolids.h>
#include <algorithm>
#include <cmath>

namespace QZR
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

bool isLength(double value)
{
    // Rejects zero, negatives, NaN and infinities, so any dimension that passes is a finite
    // positive size.
    return std::isfinite(value) && value > 0;
}

QZBoundingBox boxOf(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
{
    return QZBoundingBox(QZVector3d(minX, minY, minZ), QZVector3d(maxX, maxY, maxZ));
}

// The ring of `slices` segments of an ellipse of semi-axes a and b at height z.
std::vector<QZVector3d> ring(double a, double b, double z, int slices)
{
    std::vector<QZVector3d> points;
    // Produces slices+1 points, the last landing on the first, so a fan over them closes. For
    // example, 4 slices give points at 0, 90, 180, 270 and 360 degrees.
    for (int i = 0; i <= slices; ++i)
    {
        const double t = 2 * kPi * i / slices;
        points.emplace_back(a * std::cos(t), b * std::sin(t), z);
    }
    return points;
}

// The surface of an ellipsoid of semi-axes a, b and c turned by `angle` radians about the
// vertical, between the latitudes `fromLatitude` and `toLatitude` (radians).
void addEllipsoid(QZGeoSolid::MeshBuilder& mesh,
                  double a,
                  double b,
                  double c,
                  double angle,
                  double fromLatitude,
                  double toLatitude,
                  int slices,
                  int stacks)
{
    // The turn about the vertical is applied to points and normals alike inside the grid callback.
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    mesh.Grid(slices,
              stacks,
              [=](double u, double v, QZVector3d& p, QZVector3d& n)
              {
                  // u runs once around in longitude, and v runs from fromLatitude to toLatitude. A
                  // full ellipsoid uses -pi/2 to pi/2.
                  const double longitude = 2 * kPi * u;
                  const double latitude = fromLatitude + (toLatitude - fromLatitude) * v;
                  const double x = a * std::cos(latitude) * std::cos(longitude);
                  const double y = b * std::cos(latitude) * std::sin(longitude);
                  const double z = c * std::sin(latitude);
                  // The normal is (x/a², y/b², z/c²), half the gradient of the ellipsoid equation.
                  // It is not unit length; GetModel normalises it.
                  const double nx = x / (a * a);
                  const double ny = y / (b * b);
                  p = QZVector3d(x * cosA - y * sinA, x * sinA + y * cosA, z);
                  n = QZVector3d(nx * cosA - ny * sinA, nx * sinA + ny * cosA, z / (c * c));
              });
}

// A cylinder whose radius goes from `bottom` to `top` over the height, with its end discs.
void addFrustum(
    QZGeoSolid::MeshBuilder& mesh, double bottom, double top, double height, int slices, int stacks)
{
    mesh.Grid(slices,
              stacks,
              [=](double u, double v, QZVector3d& p, QZVector3d& n)
              {
                  const double t = 2 * kPi * u;
                  // v runs from the bottom at z 0 to the top at z height, so the radius changes
                  // linearly between them.
                  const double r = bottom + (top - bottom) * v;
                  p = QZVector3d(r * std::cos(t), r * std::sin(t), height * v);
                  // (h cos t, h sin t, bottom-top) is perpendicular to the slanted wall. For a
                  // cone of radius 1 and height 1 it is (cos t, sin t, 1), leaning up at 45
                  // degrees.
                  n = QZVector3d(height * std::cos(t), height * std::sin(t), bottom - top);
              });
    // An end with zero radius is a single point and gets no cap. Each cap needs slices+2 vertices.
    if (bottom > 0 && mesh.HasRoom(int64_t(slices) + 2))
        mesh.Fan(QZVector3d(0, 0, 0), ring(bottom, bottom, 0, slices), QZVector3d(0, 0, -1));
    if (top > 0 && mesh.HasRoom(int64_t(slices) + 2))
        mesh.Fan(QZVector3d(0, 0, height), ring(top, top, height, slices), QZVector3d(0, 0, 1));
}
} // namespace

// Sphere

bool QZGeoSphere::HasShape() const
{
    return isLength(m_radius);
}

QZBoundingBox QZGeoSphere::LocalBox() const
{
    return boxOf(-m_radius, -m_radius, -m_radius, m_radius, m_radius, m_radius);
}

double QZGeoSphere::LocalVolume() const
{
    return 4.0 / 3.0 * kPi * m_radius * m_radius * m_radius;
}

void QZGeoSphere::BuildMesh(int slices, int stacks, MeshBuilder& mesh) const
{
    addEllipsoid(mesh, m_radius, m_radius, m_radius, 0, -kPi / 2, kPi / 2, slices, stacks);
}

// Hemisphere

bool QZGeoHemiSphere::HasShape() const
{
    return isLength(m_radius);
}

QZBoundingBox QZGeoHemiSphere::LocalBox() const
{
    return boxOf(-m_radius, -m_radius, 0, m_radius, m_radius, m_radius);
}

double QZGeoHemiSphere::LocalVolume() const
{
    return 2.0 / 3.0 * kPi * m_radius * m_radius * m_radius;
}

void QZGeoHemiSphere::BuildMesh(int slices, int stacks, MeshBuilder& mesh) const
{
    // Latitudes 0 to pi/2 give only the upper half, and the fan closes the flat base facing down.
    addEllipsoid(mesh, m_radius, m_radius, m_radius, 0, 0, kPi / 2, slices, stacks);
    if (mesh.HasRoom(int64_t(slices) + 2))
        mesh.Fan(QZVector3d(0, 0, 0), ring(m_radius, m_radius, 0, slices), QZVector3d(0, 0, -1));
}

// Box

bool QZGeoBox::SetBoxLength(double length)
{
    // The setters store any value, including invalid ones; HasShape later decides whether the box
    // can be used.
    m_length = length;
    return true;
}

bool QZGeoBox::SetBoxWidth(double width)
{
    m_width = width;
    return true;
}

bool QZGeoBox::SetBoxHeight(double height)
{
    m_height = height;
    return true;
}

bool QZGeoBox::HasShape() const
{
    return isLength(m_length) && isLength(m_width) && isLength(m_height);
}

QZBoundingBox QZGeoBox::LocalBox() const
{
    return boxOf(
        -m_length / 2, -m_width / 2, -m_height / 2, m_length / 2, m_width / 2, m_height / 2);
}

double QZGeoBox::LocalVolume() const
{
    return m_length * m_width * m_height;
}

void QZGeoBox::BuildMesh(int /*slices*/, int /*stacks*/, MeshBuilder& mesh) const
{
    // Each of the six faces gets four vertices of its own, 24 in all, so the face normals stay
    // sharp at the edges.
    const QZVector3d half(m_length / 2, m_width / 2, m_height / 2);
    // Each face: its normal axis and the two axes that span it.
    const QZVector3d axes[3] = {QZVector3d(1, 0, 0), QZVector3d(0, 1, 0), QZVector3d(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
    {
        const QZVector3d& along = axes[(axis + 1) % 3];
        const QZVector3d& across = axes[(axis + 2) % 3];
        for (double side : {-1.0, 1.0})
        {
            const QZVector3d normal = axes[axis] * side;
            const auto corner = [&](double s, double t)
            {
                // normal + along*s + across*t lands on a face of the unit cube, and each
                // coordinate is then scaled by the half sizes. For example, the +x face corner (1,
                // -1, -1) becomes (length/2, -width/2, -height/2).
                const QZVector3d p = normal + along * s + across * t;
                return QZVector3d(p.x * half.x, p.y * half.y, p.z * half.z);
            };
            const uint32_t a = mesh.Add(corner(-1, -1), normal);
            const uint32_t b = mesh.Add(corner(1, -1), normal);
            const uint32_t c = mesh.Add(corner(1, 1), normal);
            const uint32_t d = mesh.Add(corner(-1, 1), normal);
            mesh.Triangle(a, b, c);
            mesh.Triangle(a, c, d);
        }
    }
}

// Cylinder

bool QZGeoCylinder::HasShape() const
{
    // Either radius may be zero, which gives a cone, but not both.
    return std::isfinite(m_radiusTop) && std::isfinite(m_radiusBottom) && m_radiusTop >= 0 &&
           m_radiusBottom >= 0 && (m_radiusTop > 0 || m_radiusBottom > 0) && isLength(m_height);
}

QZBoundingBox QZGeoCylinder::LocalBox() const
{
    // The larger radius bounds both ends.
    const double r = std::max(m_radiusTop, m_radiusBottom);
    return boxOf(-r, -r, 0, r, r, m_height);
}

double QZGeoCylinder::LocalVolume() const
{
    // This is the frustum volume πh/3(R²+Rr+r²). It equals πR²h when both radii match and πR²h/3
    // when one radius is zero.
    return kPi * m_height / 3 *
           (m_radiusTop * m_radiusTop + m_radiusTop * m_radiusBottom +
            m_radiusBottom * m_radiusBottom);
}

void QZGeoCylinder::BuildMesh(int slices, int stacks, MeshBuilder& mesh) const
{
    addFrustum(mesh, m_radiusBottom, m_radiusTop, m_height, slices, stacks);
}

// Cone

bool QZGeoCone::HasShape() const
{
    return isLength(m_radius) && isLength(m_height);
}

QZBoundingBox QZGeoCone::LocalBox() const
{
    return boxOf(-m_radius, -m_radius, 0, m_radius, m_radius, m_height);
}

double QZGeoCone::LocalVolume() const
{
    return kPi * m_radius * m_radius * m_height / 3;
}

void QZGeoCone::BuildMesh(int slices, int stacks, MeshBuilder& mesh) const
{
    // A cone is a frustum with top radius 0, so addFrustum adds only the base cap.
    addFrustum(mesh, m_radius, 0, m_height, slices, stacks);
}

// Pyramid

bool QZGeoPyramid::SetPyramidLength(double length)
{
    m_length = length;
    return true;
}

bool QZGeoPyramid::SetPyramidWidth(double width)
{
    m_width = width;
    return true;
}

bool QZGeoPyramid::SetPyramidHeight(double height)
{
    m_height = height;
    return true;
}

bool QZGeoPyramid::HasShape() const
{
    return isLength(m_length) && isLength(m_width) && isLength(m_height);
}

QZBoundingBox QZGeoPyramid::LocalBox() const
{
    return boxOf(-m_length / 2, -m_width / 2, 0, m_length / 2, m_width / 2, m_height);
}

double QZGeoPyramid::LocalVolume() const
{
    return m_length * m_width * m_height / 3;
}

void QZGeoPyramid::BuildMesh(int /*slices*/, int /*stacks*/, MeshBuilder& mesh) const
{
    const double x = m_length / 2;
    const double y = m_width / 2;
    const QZVector3d apex(0, 0, m_height);
    // The first corner is repeated at the end so the side loop can index i+1 and the base fan
    // closes.
    const QZVector3d base[5] = {QZVector3d(-x, -y, 0),
                                QZVector3d(x, -y, 0),
                                QZVector3d(x, y, 0),
                                QZVector3d(-x, y, 0),
                                QZVector3d(-x, -y, 0)};
    for (int i = 0; i < 4; ++i)
    {
        // The edge crossed with (apex - corner) points outward. For the front edge from (-x, -y)
        // to (x, -y) it is (0, -2xh, 2xy): negative y and positive z.
        const QZVector3d normal = (base[i + 1] - base[i]).Cross(apex - base[i]).Normalized();
        const uint32_t a = mesh.Add(base[i], normal);
        const uint32_t b = mesh.Add(base[i + 1], normal);
        const uint32_t c = mesh.Add(apex, normal);
        mesh.Triangle(a, b, c);
    }
    mesh.Fan(QZVector3d(0, 0, 0),
             std::vector<QZVector3d>(std::begin(base), std::end(base)),
             QZVector3d(0, 0, -1));
}

// Pie

bool QZGeoPie3D::HasShape() const
{
    // A zero sweep is rejected, and the rotation m_angle must also be finite.
    return isLength(m_semiMajor) && isLength(m_semiMinor) && std::isfinite(m_startAngle) &&
           std::isfinite(m_endAngle) && std::isfinite(m_angle) && m_startAngle != m_endAngle;
}

bool QZGeoPie3D::IsWhole() const
{
    // Any sweep of 360 degrees or more, in either direction, counts as a whole ellipse.
    return std::fabs(m_endAngle - m_startAngle) >= 360;
}

double QZGeoPie3D::SectorArea() const
{
    // The sweep is capped at one turn, and ab·θ/2 is the sector area in the parametric angle. For
    // example, a 90 degree sweep of a 2 by 1 ellipse gives π/2.
    const double sweep = std::min(std::fabs(m_endAngle - m_startAngle), 360.0) * kDegree;
    return m_semiMajor * m_semiMinor * sweep / 2;
}

std::vector<QZVector3d> QZGeoPie3D::Arc(int slices) const
{
    // The signed sweep keeps the direction, so an end below the start walks the other way. It is
    // clamped to one turn.
    const double sweep = std::clamp(m_endAngle - m_startAngle, -360.0, 360.0);
    const double cosA = std::cos(m_angle * kDegree);
    const double sinA = std::sin(m_angle * kDegree);
    std::vector<QZVector3d> points;
    for (int i = 0; i <= slices; ++i)
    {
        // Places slices+1 points evenly in the parametric angle, then turns each one by m_angle.
        const double t = (m_startAngle + sweep * i / slices) * kDegree;
        const double x = m_semiMajor * std::cos(t);
        const double y = m_semiMinor * std::sin(t);
        points.emplace_back(x * cosA - y * sinA, x * sinA + y * cosA, 0);
    }
    return points;
}

QZBoundingBox QZGeoPie3D::SectorBox() const
{
    const double a = m_semiMajor;
    const double b = m_semiMinor;
    const double alpha = m_angle * kDegree;
    const double start = std::min(m_startAngle, m_endAngle) * kDegree;
    const double sweep = std::min(std::fabs(m_endAngle - m_startAngle), 360.0) * kDegree;
    QZBoundingBox box;
    const auto add = [&](double t)
    {
        const double x = a * std::cos(t);
        const double y = b * std::sin(t);
        box.Extend(QZVector3d(x * std::cos(alpha) - y * std::sin(alpha),
                              x * std::sin(alpha) + y * std::cos(alpha),
                              0));
    };
    // A partial sector includes the centre, which is the apex of its fan.
    if (!IsWhole())
        box.Extend(QZVector3d(0, 0, 0));
    add(start);
    add(start + sweep);
    // Where the turned ellipse reaches furthest along x and along y, when the arc gets there.
    const double extremes[2] = {std::atan2(-b * std::sin(alpha), a * std::cos(alpha)),
                                std::atan2(b * std::cos(alpha), a * std::sin(alpha))};
    for (double extreme : extremes)
    {
        for (double t : {extreme, extreme + kPi})
        {
            // Brings t into [0, 2π) measured from the start, so an extreme point is added only
            // when the arc covers it. The double fmod handles negative differences.
            const double offset = std::fmod(std::fmod(t - start, 2 * kPi) + 2 * kPi, 2 * kPi);
            if (offset <= sweep)
                add(start + offset);
        }
    }
    return box;
}

QZBoundingBox QZGeoPie3D::LocalBox() const
{
    return SectorBox();
}

void QZGeoPie3D::BuildMesh(int slices, int /*stacks*/, MeshBuilder& mesh) const
{
    if (mesh.HasRoom(int64_t(slices) + 2))
        mesh.Fan(QZVector3d(0, 0, 0), Arc(slices), QZVector3d(0, 0, 1));
}

// Circle

bool QZGeoCircle3D::HasShape() const
{
    return isLength(m_radius);
}

QZBoundingBox QZGeoCircle3D::LocalBox() const
{
    return boxOf(-m_radius, -m_radius, 0, m_radius, m_radius, 0);
}

void QZGeoCircle3D::BuildMesh(int slices, int /*stacks*/, MeshBuilder& mesh) const
{
    if (mesh.HasRoom(int64_t(slices) + 2))
        mesh.Fan(QZVector3d(0, 0, 0), ring(m_radius, m_radius, 0, slices), QZVector3d(0, 0, 1));
}

// Pie cylinder

bool QZGeoPieCylinder::HasShape() const
{
    return QZGeoPie3D::HasShape() && isLength(m_height);
}

QZBoundingBox QZGeoPieCylinder::LocalBox() const
{
    QZBoundingBox box = SectorBox();
    // Only the top is raised to the height; the bottom stays at z 0, where every sector point
    // lies.
    box.SetMax(QZVector3d(box.GetMax().x, box.GetMax().y, m_height));
    return box;
}

double QZGeoPieCylinder::LocalVolume() const
{
    // The volume is the sector area of the base times the height.
    return SectorArea() * m_height;
}

void QZGeoPieCylinder::BuildMesh(int slices, int stacks, MeshBuilder& mesh) const
{
    // Room for both caps is checked up front. The side and wall grids check their own room, and a
    // refusal there sets tooLarge.
    if (!mesh.HasRoom(2 * (int64_t(slices) + 2)))
        return;
    const std::vector<QZVector3d> arc = Arc(slices);
    std::vector<QZVector3d> top = arc;
    for (QZVector3d& p : top)
        p.z = m_height;
    mesh.Fan(QZVector3d(0, 0, 0), arc, QZVector3d(0, 0, -1));
    mesh.Fan(QZVector3d(0, 0, m_height), top, QZVector3d(0, 0, 1));
    const double height = m_height;
    mesh.Grid(slices,
              stacks,
              [&arc, slices, height](double u, double v, QZVector3d& p, QZVector3d& n)
              {
                  // u is column/slices, so rounding recovers the arc index and every side vertex
                  // sits exactly on an arc point.
                  const int i = static_cast<int>(std::lround(u * slices));
                  p = QZVector3d(arc[i].x, arc[i].y, height * v);
                  const int next = std::min(i + 1, slices);
                  const int previous = std::max(i - 1, 0);
                  // The tangent is a central difference, one-sided at the ends. (y, -x) turns it
                  // into a perpendicular in the plane.
                  const QZVector3d along = arc[next] - arc[previous];
                  n = QZVector3d(along.y, -along.x, 0);
              });
    // A whole pie has no radial walls.
    if (IsWhole())
        return;
    // The two flat walls from the axis to the ends of the arc.
    for (const QZVector3d& end : {arc.front(), arc.back()})
    {
        mesh.Grid(1,
                  stacks,
                  [end, height](double u, double v, QZVector3d& p, QZVector3d& n)
                  {
                      // Each wall is one column running from the axis at u 0 out to the arc end at
                      // u 1, and up the height.
                      p = QZVector3d(end.x * u, end.y * u, height * v);
                      n = QZVector3d(-end.y, end.x, 0);
                  });
    }
}

// Ellipsoid

bool QZGeoEllipsoid::SetPriAxis(double length)
{
    m_priAxis = length;
    return true;
}

bool QZGeoEllipsoid::SetSecAxis(double length)
{
    m_secAxis = length;
    return true;
}

bool QZGeoEllipsoid::SetThiAxis(double length)
{
    m_thiAxis = length;
    return true;
}

bool QZGeoEllipsoid::HasShape() const
{
    return isLength(m_priAxis) && isLength(m_secAxis) && isLength(m_thiAxis) &&
           std::isfinite(m_angle);
}

QZBoundingBox QZGeoEllipsoid::LocalBox() const
{
    const double c = std::cos(m_angle * kDegree);
    const double s = std::sin(m_angle * kDegree);
    // These are the half-widths of an ellipse turned by m_angle. At 90 degrees the axes swap, so a
    // 3 by 1 ellipse gives x 1 and y 3.
    const double x = std::sqrt(m_priAxis * m_priAxis * c * c + m_secAxis * m_secAxis * s * s);
    const double y = std::sqrt(m_priAxis * m_priAxis * s * s + m_secAxis * m_secAxis * c * c);
    return boxOf(-x, -y, -m_thiAxis, x, y, m_thiAxis);
}

double QZGeoEllipsoid::LocalVolume() const
{
    return 4.0 / 3.0 * kPi * m_priAxis * m_secAxis * m_thiAxis;
}

void QZGeoEllipsoid::BuildMesh(int slices, int stacks, MeshBuilder& mesh) const
{
    addEllipsoid(mesh,
                 m_priAxis,
                 m_secAxis,
                 m_thiAxis,
                 m_angle * kDegree,
                 -kPi / 2,
                 kPi / 2,
                 slices,
                 stacks);
}

} // namespace QZR

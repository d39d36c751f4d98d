#pragma once

#include <KoBase3D/QZMatrix4d.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <cstdint>
#include <vector>

namespace QZR
{
class QZGeoModel;

/// The engine's base of the parametric solids (types 1203 to 1212): a shape given by a few
/// size and angle parameters, placed at one point, its position ((0, 0, 0) when new).
///
/// The parameters describe the shape about the position in its own axes (lengths in the
/// scene's units, angles in degrees); the rotation and scale of QZGeometry3D act on it about
/// the position. A solid is valid while its position has no NaN coordinate and its parameters
/// make a shape (each class says which); box, centre and volume follow from the parameters.
class QZGeoSolid : public QZGeometry3D
{
public:
    QZGeoSolid();
    QZGeoSolid(const QZGeoSolid& other);
    QZGeoSolid& operator=(const QZGeoSolid& other);
    ~QZGeoSolid() override;

    bool IsValid() const override;
    /// Makes the position NaN; the solid is invalid afterwards.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

    /// The box around the placed shape (its own box turned and scaled about the position);
    /// null for an invalid solid.
    QZBoundingBox GetBoundingBox() const override;
    /// The position.
    PLTX::PltxPoint3D GetPosition() const override { return m_position; }
    /// The point the shape is built about: its position.
    PLTX::PltxPoint3D GetCenterPoint() const { return m_position; }
    /// Volume in cubic units, scale included; 0 for an invalid solid and for the flat shapes.
    double GetVolume() const override;

    /// A new model (the caller owns it) holding one triangle mesh of the placed shape, in scene
    /// coordinates, with positions, normals, indexes and one white material; `slices` segments
    /// around (at least 3) and `stacks` segments along (at least 1), where a shape has them.
    /// Null for an invalid solid, for fewer segments, and for a mesh beyond 65535 vertices.
    QZGeoModel* GetModel(int slices, int stacks) const;

    /// Collects the triangles of one mesh in the shape's own axes.
    class MeshBuilder
    {
    public:
        /// Most vertices a mesh holds: its indexes are 16-bit.
        static constexpr int64_t kMaxVertices = 65535;

        /// True when `count` more vertices fit; else false, and the mesh is marked too large.
        bool HasRoom(int64_t count);
        /// Adds a vertex with its normal; returns its index (0, adding nothing, once full).
        uint32_t Add(const QZVector3d& position, const QZVector3d& normal);
        /// Adds one triangle, counter-clockwise seen from outside.
        void Triangle(uint32_t a, uint32_t b, uint32_t c);
        /// A grid of (columns + 1) by (rows + 1) vertices from `at`(u, v), u and v from 0 to 1,
        /// joined into two triangles per cell; nothing when it does not fit.
        void Grid(int columns,
                  int rows,
                  const std::function<void(double u, double v, QZVector3d& p, QZVector3d& n)>& at);
        /// A fan of triangles from `centre` to the ring of points, all with one normal; nothing
        /// when it does not fit.
        void Fan(const QZVector3d& centre,
                 const std::vector<QZVector3d>& ring,
                 const QZVector3d& normal);

        std::vector<QZVector3d> positions;
        std::vector<QZVector3d> normals;
        std::vector<uint32_t> indexes;
        /// Set once more vertices were asked for than kMaxVertices; the mesh is then unusable.
        bool tooLarge = false;
    };

protected:
    /// True when the parameters make a shape.
    virtual bool HasShape() const = 0;
    /// The box of the shape in its own axes.
    virtual QZBoundingBox LocalBox() const = 0;
    /// The volume of the unscaled shape.
    virtual double LocalVolume() const { return 0; }
    /// Adds the triangles of the shape in its own axes.
    virtual void BuildMesh(int slices, int stacks, MeshBuilder& mesh) const = 0;

    PLTX::PltxRect2D ComputeBounds() const override;

private:
    QZMatrix4d Placement() const;

    PLTX::PltxPoint3D m_position;
};

} // namespace QZR

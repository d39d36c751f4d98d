#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// Base of the engine's thematic maps, which a layer draws its objects with. The kinds live in
/// KoTheme3DBase.
class QZTheme3D : public QZObject, public QZInstanceCounter<QZTheme3D>
{
public:
    /// Thematic-map type codes.
    enum QZTheme3DType
    {
        Theme3DUnique = 1,
        Theme3DRange = 2,
        Theme3DLabel = 3,
        Theme3DGraph = 4,
    };

    QZTheme3D();
    ~QZTheme3D() override;

    /// The kind's type code.
    virtual int GetType() const = 0;
    /// A copy of the same kind; the caller owns it.
    virtual QZTheme3D* Clone() const = 0;
};

} // namespace QZR

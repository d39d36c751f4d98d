#pragma once

#include <KoBase/QZObject.h>
#include <cstdint>
#include <mutex>

namespace QZR
{
class QZLayer3D;

/// Function asked for the address of a tile that a custom map-service layer lacks: the user
/// value given with it, the layer, the tile's scale, row and column.
using QZGenerateURLProc =
    void (*)(uint64_t userValue, QZLayer3D* layer, double scale, int row, int column);

/// The part of a custom map-service layer that asks for tile addresses: whenever the layer
/// needs a tile it has not got, it calls the installed function on the thread that needs it.
/// The layer that owns the stub makes and deletes it.
class QZCustomMapServiceStub : public QZObject, public QZInstanceCounter<QZCustomMapServiceStub>
{
public:
    QZCustomMapServiceStub();
    ~QZCustomMapServiceStub() override;

    /// Installs the tile-URL function (null for none) and its user value; recorded in the call
    /// journal.
    void SetGenerateURLProc(QZGenerateURLProc proc, uint64_t userValue);
    /// The layer named in tile requests; recorded in the call journal.
    void SetLayer3D(QZLayer3D* layer);
    QZLayer3D* GetLayer3D() const;

    /// The layer needs the tile: calls the tile-URL function, on the calling thread, with the
    /// stub's layer. False when no function or no layer is installed.
    bool RequestTileURL(double scale, int row, int column);

private:
    mutable std::mutex m_mutex;
    QZGenerateURLProc m_proc = nullptr;
    uint64_t m_userValue = 0;
    QZLayer3D* m_layer = nullptr;
};

} // namespace QZR

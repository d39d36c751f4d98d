#pragma once

#include "Base/EngineHolder.h"

#include <KoBase/PltxRect2D.h>
#include <KoScene/QZLayer3D.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

class VXRectangle2D;

/// The page's object of the body of a volume layer: its ground rectangle, bottom and top
/// heights (metres) and the texture files that hold its data. It is bound to the layer it came
/// from, never owning it, and reaches nothing once that layer is gone.
///
/// Values are kept only while bound to a layer. They reach the layer's volume together, once
/// texture files were set ("FileNames"); a change after that is sent at once. Every object of a
/// layer sends its own values. Before the first set "Top" and "Bottom" read 0.
class VXVolume3D : public FB::JSAPIAuto
{
public:
    VXVolume3D();
    ~VXVolume3D() override;

    /// Binds the object to a layer (null for none).
    void SetLayer(QZR::QZLayer3D* layer);
    /// The layer; null when there is none or it no longer exists.
    QZR::QZLayer3D* GetLayer() const;

    // Script properties.
    /// "Top": the height the volume is drawn up to, in metres.
    double GetTop() const { return m_top; }
    void SetTop(double top);
    /// "Bottom": the height the volume is drawn from, in metres.
    double GetBottom() const { return m_bottom; }
    void SetBottom(double bottom);
    /// "Bounds": a new rectangle holding the kept ground rectangle.
    boost::shared_ptr<VXRectangle2D> GetBounds() const;
    /// Keeps the rectangle's value; null changes nothing.
    void SetBounds(const boost::shared_ptr<VXRectangle2D>& bounds);
    /// "FileNames": the kept texture files (web addresses already replaced by their local
    /// copies).
    std::vector<std::string> GetFileNames() const { return m_fileNames; }
    /// Keeps the texture files and sends them: web addresses ("http://" or "https://") are
    /// fetched through the download cache and replaced by the local file, one that cannot be
    /// fetched is left out (and logged). The first non-empty set sends every value and
    /// refreshes the layer; later sets send the textures and have them read again. An empty
    /// list empties the layer's volume and refreshes the layer.
    void SetFileNames(const std::vector<std::string>& names);

    /// Sends bounds, bottom, top and textures to the layer's volume and refreshes the layer;
    /// nothing for a layer without a volume.
    void ApplyToVolume();

private:
    /// Sends the values when texture files were set.
    void ApplyWhenReady();

    EngineHolder<QZR::QZLayer3D> m_layer{nullptr, false};
    double m_top = 0.0;
    double m_bottom = 0.0;
    std::vector<std::string> m_fileNames;
    PLTX::PltxRect2D m_bounds;
};

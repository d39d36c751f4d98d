#pragma once

#include "Base/EngineHolder.h"

#include <KoScene/QZTheme3D.h>
#include <firebreath/JSAPIAuto.h>

/// Base of the page's thematic maps: it owns one engine thematic map, which a layer made with
/// the map gets a copy of. The kinds and their script names come with the thematic maps.
class VXTheme3D : public FB::JSAPIAuto
{
public:
    /// Over the engine map, which the object owns from then on.
    explicit VXTheme3D(QZR::QZTheme3D* theme);
    ~VXTheme3D() override;

    /// The engine map, only to read; null when there is none.
    QZR::QZTheme3D* GetQZTheme3D() const;

private:
    EngineHolder<QZR::QZTheme3D> m_theme;
};

/*
 * Keeps one engine thematic map in an owning holder and returns it on request.
 */
#include "Layers/VXTheme3D.h"

#include <KoScene/QZTheme3D.h>

VXTheme3D::VXTheme3D(QZR::QZTheme3D* theme) : m_theme(theme, true) {}

VXTheme3D::~VXTheme3D() = default;

QZR::QZTheme3D* VXTheme3D::GetQZTheme3D() const
{
    return m_theme.Get();
}

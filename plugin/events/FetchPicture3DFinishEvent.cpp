/*
 * Owns the fetched ground picture until a receiver takes it; the destructor deletes whatever
 * remains, and a null pointer is harmless.
 */
#include "events/FetchPicture3DFinishEvent.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>

FetchPicture3DFinishEvent::FetchPicture3DFinishEvent() = default;

FetchPicture3DFinishEvent::FetchPicture3DFinishEvent(QZR::QZGeoGroundOverlay* picture)
    : m_pPicture(picture)
{
}

FetchPicture3DFinishEvent::~FetchPicture3DFinishEvent()
{
    delete m_pPicture;
}

/*
 * Keeps a fetched layer and its folder name; the destructor deletes whatever the receiver left,
 * and deleting pointers it cleared does nothing.
 */
#include "events/FetchLayer3DFinishEvent.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoScene/QZLayer3D.h>

FetchLayer3DFinishEvent::FetchLayer3DFinishEvent() = default;

FetchLayer3DFinishEvent::FetchLayer3DFinishEvent(PLTX::PltxUnicodeString* name,
                                                 QZR::QZLayer3D* layer)
    : m_pName(name), m_pLayer(layer)
{
}

FetchLayer3DFinishEvent::~FetchLayer3DFinishEvent()
{
    delete m_pName;
    delete m_pLayer;
}

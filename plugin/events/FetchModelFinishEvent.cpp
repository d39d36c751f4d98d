/*
 * Owns the fetched model until a receiver takes it; the destructor deletes what is left, and a
 * null pointer is harmless.
 */
#include "events/FetchModelFinishEvent.h"

#include <KoGeometry3D/QZGeoModel.h>

FetchModelFinishEvent::FetchModelFinishEvent() = default;

FetchModelFinishEvent::FetchModelFinishEvent(QZR::QZGeoModel* model) : m_pModel(model) {}

FetchModelFinishEvent::~FetchModelFinishEvent()
{
    delete m_pModel;
}

#pragma once

#include <firebreath/PluginEvent.h>

namespace QZR
{
class QZGeoGroundOverlay;
}

/// The object manager's word that a picture fetch has finished, sent through the plug-in window
/// to the core: the fetched engine ground picture, or null after a failed fetch.
///
/// The receiver takes the picture over and clears the pointer; a picture still held when the
/// event dies (nobody took it) is deleted with the event.
class FetchPicture3DFinishEvent : public FB::PluginEvent
{
public:
    /// An event without payload: the fetch failed.
    FetchPicture3DFinishEvent();
    explicit FetchPicture3DFinishEvent(QZR::QZGeoGroundOverlay* picture);
    ~FetchPicture3DFinishEvent() override;
    FetchPicture3DFinishEvent(const FetchPicture3DFinishEvent&) = delete;
    FetchPicture3DFinishEvent& operator=(const FetchPicture3DFinishEvent&) = delete;

    QZR::QZGeoGroundOverlay* m_pPicture = nullptr;
};

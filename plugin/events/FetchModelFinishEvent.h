#pragma once

#include <firebreath/PluginEvent.h>

namespace QZR
{
class QZGeoModel;
}

/// The object manager's word that a model fetch has finished, sent through the plug-in window
/// to the core: the fetched engine model, or null after a failed fetch.
///
/// The receiver takes the model over and clears the pointer; a model still held when the event
/// dies (nobody took it) is deleted with the event.
class FetchModelFinishEvent : public FB::PluginEvent
{
public:
    /// An event without payload: the fetch failed.
    FetchModelFinishEvent();
    explicit FetchModelFinishEvent(QZR::QZGeoModel* model);
    ~FetchModelFinishEvent() override;
    FetchModelFinishEvent(const FetchModelFinishEvent&) = delete;
    FetchModelFinishEvent& operator=(const FetchModelFinishEvent&) = delete;

    QZR::QZGeoModel* m_pModel = nullptr;
};

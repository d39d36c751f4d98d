#pragma once

#include <firebreath/PluginEvent.h>

namespace PLTX
{
class PltxUnicodeString;
}
namespace QZR
{
class QZLayer3D;
}

/// The object manager's word that a layer fetch has finished, sent through the plug-in window
/// to the core: the name of the folder that holds the fetched file (on the heap) and the
/// fetched engine layer, or both null after a failed fetch.
///
/// The receiver takes the layer over and deletes the name, clearing both pointers; what is
/// still held when the event dies (nobody took it) is deleted with the event.
class FetchLayer3DFinishEvent : public FB::PluginEvent
{
public:
    /// An event without payload: the fetch failed.
    FetchLayer3DFinishEvent();
    FetchLayer3DFinishEvent(PLTX::PltxUnicodeString* name, QZR::QZLayer3D* layer);
    ~FetchLayer3DFinishEvent() override;
    FetchLayer3DFinishEvent(const FetchLayer3DFinishEvent&) = delete;
    FetchLayer3DFinishEvent& operator=(const FetchLayer3DFinishEvent&) = delete;

    PLTX::PltxUnicodeString* m_pName = nullptr;
    QZR::QZLayer3D* m_pLayer = nullptr;
};

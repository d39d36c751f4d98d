#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <cstdint>

namespace QZR
{
/// End-of-flight function of a camera, with the user value given with it.
using QZEndFlyFunc = void (*)(uint64_t userValue);

/// A named camera of a scene; the scene makes it and deletes it with itself.
class QZCameraWorld : public QZObject, public QZInstanceCounter<QZCameraWorld>
{
public:
    explicit QZCameraWorld(const PLTX::PltxUnicodeString& name);
    ~QZCameraWorld() override;

    /// The name the scene made it with.
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }

    /// Installs the function called when a flight of the camera ends (null for none); recorded
    /// in the call journal.
    void SetEndFlyFunc(QZEndFlyFunc func, uint64_t userValue);
    QZEndFlyFunc GetEndFlyFunc() const { return m_endFlyFunc; }
    uint64_t GetEndFlyUserValue() const { return m_endFlyUserValue; }

    /// Ends the current flight: calls the end-of-flight function, if any, on this thread.
    void EndFlight();

private:
    PLTX::PltxUnicodeString m_name;
    QZEndFlyFunc m_endFlyFunc = nullptr;
    uint64_t m_endFlyUserValue = 0;
};

} // namespace QZR

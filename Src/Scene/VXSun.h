#pragma once

#include "Base/EngineRows.h"
#include "Base/SceneLink.h"

#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZSunLight;
}

/// The page's view of the scene's sun light: visibility, date and time, UTC offset and the
/// engine's time slider. It reaches the sun light through the scene object on every call; once
/// the scene has detached every read gives false or 0 and every write does nothing.
class VXSun : public FB::JSAPIAuto, public EngineRows<VXSun, QZR::QZSunLight>
{
public:
    explicit VXSun(const SceneLink& scene = SceneLink());
    ~VXSun() override;

    /// "IsVisible": whether the sun is drawn.

    /// "DateTime": the engine's time value (days since 30 December 1899), passed unchanged.
    double GetDateTime() const;
    void SetDateTime(double dateTime);
    /// "BaseUtcOffset": the offset from UTC; the engine keeps its opposite. The lowest 32-bit
    /// integer has no opposite and is refused with a log record.
    int GetBaseUtcOffset() const;
    void SetBaseUtcOffset(int offset);
    /// "TimeSliderVisible": whether the sun's time slider is shown; false, and writing does
    /// nothing, without a sun light.
    /// "UpdateTimeBySlider": moves the sun to the slider position, passed unchanged.

private:
    QZR::QZSunLight* GetQZSunLight() const;

    SceneLink m_scene;

    friend class EngineRows<VXSun, QZR::QZSunLight>;
    QZR::QZSunLight* GetEngine() const { return GetQZSunLight(); }
};

#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"
#include "Conversions.h"

#include <KoRender/QZHypsometricSetting.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <vector>

/// The page's object of one hypsometric setting: how terrain, oblique-photography models or
/// volume data are coloured by value.
///
/// A new object owns a fresh engine setting in the engine's default state and deletes it when it
/// dies. Pointed at a setting something else keeps (a terrain's own, or another object's), it
/// becomes a view that deletes nothing; once that setting is gone the getters give 0 and an empty
/// dictionary, and the setters do nothing. Numbers pass to the engine unchanged.
class VXHypsometricSetting : public FB::JSAPIAuto,
                             public EngineRows<VXHypsometricSetting, QZR::QZHypsometricSetting>
{
public:
    VXHypsometricSetting();
    ~VXHypsometricSetting() override;

    /// The engine setting; null when the object holds none or it no longer exists.
    QZR::QZHypsometricSetting* GetQZHypsometricSetting() const { return m_setting.Get(); }
    /// Shows a setting something else keeps from now on (null for none); the setting held so
    /// far is deleted when the object owned it.
    void ViewQZHypsometricSetting(QZR::QZHypsometricSetting* setting);
    /// Points this object at the setting `other` holds, deleting its own when it owned it. An
    /// owned setting is taken over (`other` goes on as a view of it), so however the two objects
    /// are dropped the setting is deleted once and neither reaches it after that; a setting
    /// `other` only views is viewed here too. Nothing changes when both already hold one setting.
    void TakeQZHypsometricSetting(VXHypsometricSetting& other);

    /// What a layer's "HypsometricSetting" setter does with its kept object `member` and the
    /// page's `given`: an empty member becomes `given`; a member already kept takes `given`'s
    /// setting over (`TakeQZHypsometricSetting`) and stays the object the page may hold. The
    /// engine setting to hand to the layer; null for a null `given`.
    static QZR::QZHypsometricSetting* Keep(boost::shared_ptr<VXHypsometricSetting>& member,
                                           const boost::shared_ptr<VXHypsometricSetting>& given);

    // Script properties.
    /// "Interval": the height step between two colours, in metres.
    /// "Opacity": the colouring's opacity, 0 to 1.

    /// "MinVisibleValue": the lowest height coloured, in metres.
    /// "MaxVisibleValue": the highest height coloured, in metres.
    /// "LineColor": the packed 32-bit colour, read as a signed integer (negative with the top
    /// bit set); the setter takes the low 32 bits of the number.

    // Script methods.
    /// The colours of the dictionary in ascending value order, as signed 32-bit integers.
    std::vector<int> GetColorDictTable() const;
    /// Replaces the dictionary with the pairs (values[i], colors[i]); nothing changes when the
    /// arrays differ in length. Colours are taken as unsigned 32-bit values.
    void SetColorDictTable(const std::vector<double>& values,
                           const std::vector<ScriptColor>& colors);

    /// "DisplayMode": the engine's display-mode code.

private:
    EngineHolder<QZR::QZHypsometricSetting> m_setting;

    friend class EngineRows<VXHypsometricSetting, QZR::QZHypsometricSetting>;
    QZR::QZHypsometricSetting* GetEngine() const { return m_setting.Get(); }
};

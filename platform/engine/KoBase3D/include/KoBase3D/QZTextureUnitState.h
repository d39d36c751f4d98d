#pragma once

#include <KoBase/PltxDict.h>
#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// One texture layer of a material: the picture it samples and the animated effects applied to
/// its texture coordinates, at most one of each kind.
class QZTextureUnitState
{
public:
    /// The kinds of effect.
    enum TextureEffectType
    {
        TextureEffectScroll = 0,
        TextureEffectRotate = 1,
        TextureEffectEnvironment = 2,
    };

    /// One effect: its kind and its rates (texture widths per second along u and v for a
    /// scroll, turns per second in the first rate for a rotation; none for an environment map).
    struct TextureEffect
    {
        TextureEffectType m_eType = TextureEffectScroll;
        double m_dRateU = 0.0;
        double m_dRateV = 0.0;
    };

    PLTX::PltxUnicodeString m_strTextureName;
    PLTX::PltxDict<TextureEffectType, TextureEffect> m_dictEffects;
};

} // namespace QZR

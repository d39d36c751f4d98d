#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <firebreath/JSAPIAuto.h>
#include <string>

/// One layer an OGC WMTS service offers, as the page reads it from `VXLayer3DWMTSServicesList`:
/// the layer's identifier.
class VXLayer3DWMTSServiceInfo : public FB::JSAPIAuto
{
public:
    explicit VXLayer3DWMTSServiceInfo(
        const PLTX::PltxUnicodeString& name = PLTX::PltxUnicodeString());
    ~VXLayer3DWMTSServiceInfo() override;

    /// The layer identifier; "" for an entry past the end of the list.
    std::string GetName() const;

private:
    PLTX::PltxUnicodeString m_strName;
};

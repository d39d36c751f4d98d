#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoMapServiceStub/QZMapServiceParams.h>

namespace QZR
{
/// The parameters of an OGC WMTS 1.0.0 service: its capabilities document, fetched from the
/// service address into the buffer folder and read from there, and the layers it offers.
///
/// The capabilities come from the service address as given when it names an ".xml" document,
/// else from the address with "SERVICE=WMTS&REQUEST=GetCapabilities&VERSION=1.0.0" added to its
/// query. A fetch replaces the buffered document only when it arrives whole and reads as a
/// capabilities document, so a service that cannot be reached leaves the earlier copy to read.
class QZWMTSParams : public QZMapServiceParams
{
public:
    /// The kind code of WMTS services.
    static constexpr int kCode = 26;
    /// Deepest element nesting a capabilities document may have; deeper ones are refused.
    static constexpr int kMaxDepth = 64;

    QZWMTSParams();
    ~QZWMTSParams() override;

    /// The folder (UTF-8 path, ending with "/") where the capabilities document is kept.
    void SetBufferPath(const PLTX::PltxUnicodeString& path);
    const PLTX::PltxUnicodeString& GetBufferPath() const { return m_bufferPath; }

    /// True once capabilities have been read. Before that it fetches them from the service
    /// into the buffer folder and reads them; false when there is no service address or buffer
    /// folder, the fetch fails or the answer is no capabilities document (the buffered copy then
    /// stays as it was). Recorded in the call journal.
    bool IsReady();
    /// The name of the buffered capabilities file of this service: "WMTSCapabilities_" followed
    /// by the SHA-256 of the service address (64 lower-case hex digits) and ".xml", so two
    /// addresses never share a file; "" without a service address.
    PLTX::PltxUnicodeString GetCapabilitiesFileName() const;
    /// Reads a capabilities document from a local file; false (layers unchanged, log record)
    /// for a missing file, text that is no XML, a document nested deeper than kMaxDepth or a
    /// root other than a WMTS 1.0 "Capabilities". Recorded in the call journal.
    bool LoadCapabilities(const PLTX::PltxUnicodeString& path);
    /// Appends the "ows:Identifier" of every "Layer" of the "Contents", in document order, to
    /// `names`; nothing before capabilities have been read.
    void GetLayerNames(PLTX::PltxArray<PLTX::PltxUnicodeString>& names) const;

private:
    /// The address the capabilities are requested at.
    PLTX::PltxUnicodeString CapabilitiesAddress() const;

    PLTX::PltxUnicodeString m_bufferPath;
    bool m_ready = false;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_layerNames;
};

} // namespace QZR

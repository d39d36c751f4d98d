#pragma once

#include <KoScene/QZLayerURLParameter.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXCacheConfigue;

/// The page's description of a layer to make from an address (the layer collection's
/// "CreateLayer3D"): kind, names, layers ID, tile cache, DPI, image type and a configuration
/// text. It embeds the engine record that the collection hands to the engine.
class VXLayer3DURLParam : public FB::JSAPIAuto
{
public:
    VXLayer3DURLParam();
    ~VXLayer3DURLParam() override;

    /// "LayerURL": the address of the layer's server.
    std::string GetLayerURL() const;
    void SetLayerURL(const std::string& url);
    /// "LayerType": the layer type code of the layer to make (see the layer type codes).
    int GetLayerType() const;
    void SetLayerType(int type);
    /// "DataName": the name of the data the layer belongs to on the server.
    std::string GetDataName() const;
    void SetDataName(const std::string& name);
    /// "LayerName": the layer's name on the server.
    std::string GetLayerName() const;
    void SetLayerName(const std::string& name);
    /// A new cache description copied from the one set (record, projection text and scales);
    /// null before one was set.
    boost::shared_ptr<VXCacheConfigue> GetCacheConfigue() const;
    /// Points the record at the object's cache record (the object is kept alive for that) and
    /// copies its projection text and scales into the record; null changes nothing.
    void SetCacheConfigue(const boost::shared_ptr<VXCacheConfigue>& cache);
    /// "LayersID": the web map service's layer identifiers, as the service names them.
    std::string GetLayersID() const;
    void SetLayersID(const std::string& id);
    /// "SetDPI": sets the resolution of the layer's tiles, in dots per inch.
    void SetDPI(double dpi);
    /// "SetImageType": sets the picture type code of the layer's tiles.
    void SetImageType(int type);
    /// "SetXml": keeps an XML description of the layer for the layer to be made from.
    void SetXml(const std::string& xml);

    /// The engine record.
    QZR::QZLayerURLParameter& GetParameter() { return m_parameter; }
    const QZR::QZLayerURLParameter& GetParameter() const { return m_parameter; }
    /// The text given with "SetXml".
    const std::string& GetXml() const { return m_xml; }

private:
    QZR::QZLayerURLParameter m_parameter;
    std::string m_xml;
    boost::shared_ptr<VXCacheConfigue> m_cacheConfigue;
};

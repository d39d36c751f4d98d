#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZStyle.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXGeoStyle3D;

/// The display settings a layer list gives one layer.
struct VXLayer3DServiceRecord
{
    unsigned char visible = 1;
    unsigned char selectable = 1;
    unsigned char editable = 0;
    unsigned char alwaysRender = 1;
    /// Lowest camera altitude at which the layer shows, in metres.
    double minVisibleAltitude = 0.0;
    /// Highest camera altitude at which the layer shows, in metres; 0 for no limit.
    double maxVisibleAltitude = 0.0;
    /// Distance up to which the layer shows, in metres; -1 for no limit.
    double visibleDistance = -1.0;
    PLTX::PltxUnicodeString caption;
    PLTX::PltxUnicodeString description;
    /// The style of a vector layer, as its style document gives it.
    QZR::QZStyle style;
};

/// One layer a 3D data service publishes for a scene, as the page reads it from
/// `VXLayer3DServicesList`: name, kind, data set, display settings and the scene document's
/// entry of the layer. Every property is a plain stored value the page may also write.
class VXLayer3DServiceInfo : public FB::JSAPIAuto
{
public:
    VXLayer3DServiceInfo();
    ~VXLayer3DServiceInfo() override;

    /// "Name": the layer's name in the server's list.
    std::string GetName() const;
    void SetName(const std::string& name);
    /// The layer type code (1 image file, 2 KML, 4 global image, 7 model, 8 terrain, 10 vector,
    /// 15 oblique photography, 102 KMZ); 0 for an unknown type name.
    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    /// "DataName": the name of the data the layer belongs to on the server.
    std::string GetDataName() const { return m_strDataName; }
    void SetDataName(const std::string& name) { m_strDataName = name; }
    /// "Caption": the layer's caption from the list.
    std::string GetCaption() const;
    void SetCaption(const std::string& caption);
    /// "Description": the layer's description from the list.
    std::string GetDescription() const;
    void SetDescription(const std::string& description);
    /// "IsVisible": whether the layer is drawn when opened.
    bool GetIsVisible() const { return m_record.visible != 0; }
    void SetIsVisible(bool visible) { m_record.visible = visible ? 1 : 0; }
    /// "IsSelectable": whether the opened layer's objects can be selected.
    bool GetIsSelectable() const { return m_record.selectable != 0; }
    void SetIsSelectable(bool selectable) { m_record.selectable = selectable ? 1 : 0; }
    /// "VisibleDistance": the farthest distance at which the opened layer's objects are drawn, in
    /// metres.
    double GetVisibleDistance() const { return m_record.visibleDistance; }
    void SetVisibleDistance(double distance) { m_record.visibleDistance = distance; }
    /// "MaxVisibleAltitude": the highest camera altitude at which the opened layer is drawn, in
    /// metres.
    double GetMaxVisibleAltitude() const { return m_record.maxVisibleAltitude; }
    void SetMaxVisibleAltitude(double altitude) { m_record.maxVisibleAltitude = altitude; }
    /// "MinVisibleAltitude": the lowest camera altitude at which the opened layer is drawn, in
    /// metres.
    double GetMinVisibleAltitude() const { return m_record.minVisibleAltitude; }
    void SetMinVisibleAltitude(double altitude) { m_record.minVisibleAltitude = altitude; }
    /// "IsEditable": whether the opened layer may be edited.
    bool GetIsEditable() const { return m_record.editable != 0; }
    void SetIsEditable(bool editable) { m_record.editable = editable ? 1 : 0; }
    /// "IsAlwaysRender": whether the opened layer is drawn at every altitude.
    bool GetIsAlwaysRender() const { return m_record.alwaysRender != 0; }
    void SetIsAlwaysRender(bool always) { m_record.alwaysRender = always ? 1 : 0; }
    /// A new style object holding a copy of a vector layer's style; null for other types.
    boost::shared_ptr<VXGeoStyle3D> GetStyle3D() const;
    /// Copies the style object's engine style into a vector layer's record; other types, a null
    /// object or one without an engine style change nothing.
    void SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// The scene document's entry of this layer (UTF-8 XML); "" when the scene has none.
    std::string GetXml() const;
    void SetXml(const std::string& xml);

    /// Fills the entry from a layer list (not a script name).
    void Assign(const PLTX::PltxUnicodeString& name,
                int type,
                const std::string& dataName,
                const VXLayer3DServiceRecord& record);
    /// Sets the identity as `Assign` does, taking the texts over; the record is left as it is.
    void AssignIdentity(PLTX::PltxUnicodeString&& name, int type, std::string&& dataName);
    /// The record, for a reader filling it in place.
    VXLayer3DServiceRecord& Record() { return m_record; }
    const PLTX::PltxUnicodeString& GetEngineName() const { return m_strName; }
    void SetEngineXml(const PLTX::PltxUnicodeString& xml) { m_strXml = xml; }

private:
    int m_nType = 0;
    std::string m_strDataName;
    PLTX::PltxUnicodeString m_strName;
    VXLayer3DServiceRecord m_record;
    PLTX::PltxUnicodeString m_strXml;
};

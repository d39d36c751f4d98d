#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// One feature of a KML document (a placemark): its identifier, name and description.
class QZKmlFeature3D : public QZRenderObject, public QZInstanceCounter<QZKmlFeature3D>
{
public:
    /// Render-object kind of a feature.
    static constexpr int kKind = 2;

    QZKmlFeature3D();
    ~QZKmlFeature3D() override;

    int GetKind() const { return kKind; }
    /// KML feature type: 1 for a placemark.
    int GetFeatureType() const { return m_featureType; }
    void SetFeatureType(int type) { m_featureType = type; }

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    void SetName(const PLTX::PltxUnicodeString& name) { m_name = name; }
    const PLTX::PltxUnicodeString& GetDescription() const { return m_description; }
    void SetDescription(const PLTX::PltxUnicodeString& text) { m_description = text; }

private:
    int m_featureType = 1;
    int m_id = 0;
    PLTX::PltxUnicodeString m_name;
    PLTX::PltxUnicodeString m_description;
};

} // namespace QZR

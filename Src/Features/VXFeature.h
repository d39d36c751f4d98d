#pragma once

#include <KoGeometry/QZFeature.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXGeometry;

/// The page's attribute feature: an identifier and a geometry, over an engine feature record it
/// embeds. The geometry object given to "Geometry" stays with the feature and is what it reads
/// back.
class VXFeature : public FB::JSAPIAuto
{
public:
    VXFeature();
    ~VXFeature() override;

    /// "ID": the record's identifier.
    int GetID() const;
    void SetID(int id);
    /// "Geometry": the geometry object given last; null until one is given.
    boost::shared_ptr<VXGeometry> GetGeometry() const;
    /// Keeps the geometry object and refers the record to its engine geometry, whose identifier
    /// becomes the feature's; the object already kept changes nothing.
    void SetGeometry(const boost::shared_ptr<VXGeometry>& geometry);
    /// "Clone": a new feature with an owning copy of the geometry (and so its identifier).
    boost::shared_ptr<VXFeature> Clone() const;

    /// The engine record.
    const QZR::QZFeature& GetQZFeature() const { return m_feature; }

private:
    boost::shared_ptr<VXGeometry> m_geometry;
    QZR::QZFeature m_feature;
};

#pragma once

#include <KoRender/QZAnalysis3D.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZImageData;

/// A terrain profile between a start and an end point: the terrain's heights sampled evenly
/// along the way, drawn as a picture (the ground dark under a light sky). Made with both points
/// at (0, 0, 0) and an extend height of 0 metres.
class QZProfile : public QZAnalysis3D
{
public:
    /// Samples taken from the start point to the end point, both included.
    static constexpr int kSamples = 256;
    /// Size of the picture in pixels.
    static constexpr int kImageWidth = 512;
    static constexpr int kImageHeight = 256;

    QZProfile();
    ~QZProfile() override;

    PLTX::PltxPoint3D GetStartPoint3D() const { return m_start; }
    void SetStartPoint3D(const PLTX::PltxPoint3D& point) { m_start = point; }
    PLTX::PltxPoint3D GetEndPoint3D() const { return m_end; }
    void SetEndPoint3D(const PLTX::PltxPoint3D& point) { m_end = point; }
    /// Room in metres left above the highest sample in the picture.
    double GetExtendHeight() const { return m_extendHeight; }
    void SetExtendHeight(double height) { m_extendHeight = height; }

    /// Drops the picture so that it is drawn again; counted.
    void Reset();
    int GetResetCount() const { return m_resetCount; }

    /// The samples: kSamples places from start to end, each at the terrain's height; empty when
    /// start and end are the same place.
    std::vector<PLTX::PltxPoint3D> GetSamples() const;
    /// The picture's top left corner: the start place at the top altitude (highest sample plus
    /// the extend height); the start point before there are samples.
    PLTX::PltxPoint3D GetLeftTopPosition() const;
    /// The picture's bottom right corner: the end place at the lowest sample's altitude; the end
    /// point before there are samples.
    PLTX::PltxPoint3D GetRightBottomPosition() const;

    /// The profile drawn now into a picture of kImageWidth by kImageHeight pixels, which the
    /// profile keeps (the caller never deletes it); null when start and end are the same place.
    QZImageData* OutputProfileToImageData();

private:
    void
    HeightRange(const std::vector<PLTX::PltxPoint3D>& samples, double& low, double& high) const;

    PLTX::PltxPoint3D m_start;
    PLTX::PltxPoint3D m_end;
    double m_extendHeight = 0.0;
    int m_resetCount = 0;
    std::unique_ptr<QZImageData> m_image;
};

} // namespace QZR

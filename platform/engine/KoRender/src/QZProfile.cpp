/*
 * Draws a terrain cross-section between a start and an end point. It samples evenly spaced heights
 * along the straight line from one terrain snapshot, finds their range with headroom on top, and
 * paints sky above the ground line and earth below. The profile owns the image and replaces it on
 * each output.
 */
#include <KoRender/QZImageData.h>
#include <KoRender/QZProfile.h>
#include <algorithm>
#include <cmath>

namespace QZR
{
QZProfile::QZProfile() : QZAnalysis3D("Profile") {}

QZProfile::~QZProfile() = default;

void QZProfile::Reset()
{
    // Pointers returned by earlier outputs are invalid after this.
    m_image.reset();
    ++m_resetCount;
}

std::vector<PLTX::PltxPoint3D> QZProfile::GetSamples() const
{
    std::vector<PLTX::PltxPoint3D> samples;
    // A start and end at the same place give no samples, which every caller treats as no profile.
    if (m_start.x == m_end.x && m_start.y == m_end.y)
        return samples;
    samples.reserve(kSamples);
    // One snapshot serves every sample, so all of them see the same terrain and no lock is taken
    // per sample.
    const QZTerrainSnapshot terrain = TakeTerrainSnapshot();
    for (int i = 0; i < kSamples; ++i)
    {
        // t runs from 0 to 1 inclusive, so the first and last samples lie exactly at the start and
        // the end.
        const double t = static_cast<double>(i) / (kSamples - 1);
        const double x = m_start.x + (m_end.x - m_start.x) * t;
        const double y = m_start.y + (m_end.y - m_start.y) * t;
        samples.emplace_back(x, y, terrain.HeightAt(x, y));
    }
    return samples;
}

void QZProfile::HeightRange(const std::vector<PLTX::PltxPoint3D>& samples,
                            double& low,
                            double& high) const
{
    // The samples must not be empty; every caller checks for a zero-length line first.
    auto [lowest, highest] = std::minmax_element(
        samples.begin(),
        samples.end(),
        [](const PLTX::PltxPoint3D& a, const PLTX::PltxPoint3D& b) { return a.z < b.z; });
    low = lowest->z;
    // Only the top gets the extra headroom.
    high = highest->z + m_extendHeight;
}

PLTX::PltxPoint3D QZProfile::GetLeftTopPosition() const
{
    // A zero-length line returns the point itself without sampling.
    if (m_start.x == m_end.x && m_start.y == m_end.y)
        return m_start;
    double low = 0.0;
    double high = 0.0;
    HeightRange(GetSamples(), low, high);
    return PLTX::PltxPoint3D(m_start.x, m_start.y, high);
}

PLTX::PltxPoint3D QZProfile::GetRightBottomPosition() const
{
    if (m_start.x == m_end.x && m_start.y == m_end.y)
        return m_end;
    double low = 0.0;
    double high = 0.0;
    HeightRange(GetSamples(), low, high);
    return PLTX::PltxPoint3D(m_end.x, m_end.y, low);
}

QZImageData* QZProfile::OutputProfileToImageData()
{
    const std::vector<PLTX::PltxPoint3D> samples = GetSamples();
    if (samples.empty())
        return nullptr;
    double low = 0.0;
    double high = 0.0;
    HeightRange(samples, low, high);
    // Flat terrain with no headroom has a span of 0; 1 is used instead so the division below stays
    // finite.
    const double span = high - low > 0 ? high - low : 1.0;
    m_image = std::make_unique<QZImageData>(kImageWidth, kImageHeight);
    for (int x = 0; x < kImageWidth; ++x)
    {
        const double at = static_cast<double>(x) * (kSamples - 1) / (kImageWidth - 1);
        // Maps the image column to a fractional sample index; i is capped so that i + 1 stays in
        // range, and t then reaches 1 on the last column.
        const int i = std::min(static_cast<int>(at), kSamples - 2);
        const double t = at - i;
        const double height = samples[i].z * (1 - t) + samples[i + 1].z * t;
        const int ground =
            static_cast<int>(std::lround((high - height) / span * (kImageHeight - 1)));
        for (int y = 0; y < kImageHeight; ++y)
        {
            // Rows above the ground row are sky; the ground row and every row below it are earth.
            if (y < ground)
                m_image->SetPixel(x, y, 225, 235, 245);
            else
                m_image->SetPixel(x, y, 90, 70, 50);
        }
    }
    // Stays valid until the next output, a Reset or the profile's destruction.
    return m_image.get();
}

} // namespace QZR

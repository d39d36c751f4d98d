/*
 * Keeps a KML feature either as a render feature or as a placemark geometry held back until first
 * asked for. SetPlacemark stores an ID with a made geometry, one position or a list of positions,
 * and GetRenderFeature turns that into a render feature once, clearing the placemark. GetID and
 * GetGeometryBounds answer from whichever form is held, so reading bounds does not force the
 * conversion. The description is a view into shared character storage, kept alive by a shared
 * pointer.
 */
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoPoint3D.h>
#include <KoScene/QZKmlFeature3D.h>
#include <algorithm>
#include <cstring>

namespace QZR
{
QZKmlFeature3D::QZKmlFeature3D() = default;

QZKmlFeature3D::~QZKmlFeature3D() = default;

int QZKmlFeature3D::GetID() const
{
    if (m_renderFeature)
        return m_renderFeature->GetID();
    // With neither form held the ID is -1; a held placemark reports the ID given to SetPlacemark.
    return std::holds_alternative<std::monostate>(m_placemark) ? -1 : m_placemarkId;
}

bool QZKmlFeature3D::SetGeometry(const QZGeometry* geometry)
{
    if (!geometry)
        return false;
    // MakeRenderFeature converts a held placemark first, so its geometry is then replaced.
    return MakeRenderFeature()->SetGeometry(geometry);
}

QZRenderFeature* QZKmlFeature3D::MakeRenderFeature()
{
    if (QZRenderFeature* made = GetRenderFeature())
        return made;
    m_renderFeature = std::make_unique<QZRenderFeature>();
    return m_renderFeature.get();
}

void QZKmlFeature3D::SetPlacemark(int id, PlacemarkGeometry geometry)
{
    // Ignored once either form exists, so the first geometry set stays.
    if (m_renderFeature || !std::holds_alternative<std::monostate>(m_placemark))
        return;
    m_placemarkId = id;
    // Moves whichever alternative the argument holds; a monostate argument stores the ID but no
    // placemark.
    std::visit([this](auto&& held) { m_placemark = std::move(held); }, std::move(geometry));
}

QZRenderFeature* QZKmlFeature3D::GetRenderFeature()
{
    if (m_renderFeature || std::holds_alternative<std::monostate>(m_placemark))
        return m_renderFeature.get();
    std::unique_ptr<QZGeometry> geometry;
    if (auto* made = std::get_if<std::unique_ptr<QZGeometry>>(&m_placemark))
    {
        geometry = std::move(*made);
    }
    else if (auto* position = std::get_if<PLTX::PltxPoint3D>(&m_placemark))
    {
        auto point = std::make_unique<QZGeoPoint3D>();
        point->SetPosition(*position);
        point->SetID(m_placemarkId);
        geometry = std::move(point);
    }
    else
    {
        // Only the position list is left, as monostate returned early above.
        const auto& positions = std::get<std::vector<PLTX::PltxPoint3D>>(m_placemark);
        auto line = std::make_unique<QZGeoLine3D>();
        line->AddSub(positions.data(), static_cast<int>(positions.size()));
        line->SetID(m_placemarkId);
        geometry = std::move(line);
    }
    // Cleared so later calls return the render feature at the top.
    m_placemark = std::monostate();
    m_renderFeature = std::make_unique<QZRenderFeature>();
    m_renderFeature->SetID(m_placemarkId);
    m_renderFeature->TakeGeometry(geometry.release());
    m_renderFeature->SetUpdateState(false);
    return m_renderFeature.get();
}

std::optional<PLTX::PltxRect2D> QZKmlFeature3D::GetGeometryBounds() const
{
    // For (1,5) then (3,2), the rectangle starts at the first point and widens to left 1, right 3,
    // bottom 2, top 5. Zero positions give none.
    const auto boundsOfPositions = [](const PLTX::PltxPoint3D* positions, size_t count)
    {
        std::optional<PLTX::PltxRect2D> bounds;
        for (size_t i = 0; i < count; ++i)
        {
            const PLTX::PltxPoint3D& p = positions[i];
            if (!bounds)
                bounds = PLTX::PltxRect2D(p.x, p.y, p.x, p.y);
            bounds->left = std::min(bounds->left, p.x);
            bounds->right = std::max(bounds->right, p.x);
            bounds->bottom = std::min(bounds->bottom, p.y);
            bounds->top = std::max(bounds->top, p.y);
        }
        return bounds;
    };
    const QZGeometry* geometry = nullptr;
    if (m_renderFeature)
        geometry = m_renderFeature->GetGeometry();
    else if (const auto* made = std::get_if<std::unique_ptr<QZGeometry>>(&m_placemark))
        geometry = made->get();
    else if (const auto* position = std::get_if<PLTX::PltxPoint3D>(&m_placemark))
        return boundsOfPositions(position, 1);
    else if (const auto* positions = std::get_if<std::vector<PLTX::PltxPoint3D>>(&m_placemark))
        return boundsOfPositions(positions->data(), positions->size());
    // Also reached with neither form held, giving no bounds.
    if (!geometry || !geometry->IsValid())
        return std::nullopt;
    return geometry->GetBounds();
}

PLTX::PltxUnicodeString QZKmlFeature3D::GetDescription() const
{
    PLTX::PltxUnicodeString text;
    text.FromStd(m_description);
    return text;
}

void QZKmlFeature3D::SetDescription(PLTX::PltxUnicodeString text)
{
    SetDescriptionUtf8(text.ToStd());
}

void QZKmlFeature3D::SetDescriptionUtf8(std::string_view text)
{
    std::shared_ptr<char[]> store;
    // An empty text allocates nothing; the view is then null with length 0.
    if (!text.empty())
    {
        store.reset(new char[text.size()]);
        std::memcpy(store.get(), text.data(), text.size());
    }
    const std::string_view kept(store.get(), text.size());
    SetDescriptionUtf8(std::move(store), kept);
}

void QZKmlFeature3D::SetDescriptionUtf8(std::shared_ptr<const char[]> store, std::string_view text)
{
    // The shared store keeps alive the characters `text` views, even when many features share one
    // block.
    m_descriptionStore = std::move(store);
    m_description = text;
}

void QZKmlFeature3D::SetCamera(const QZCameraState* camera)
{
    // Copies the state, so the caller's object need not outlive the call; null clears it.
    if (camera)
        m_camera = std::make_unique<QZCameraState>(*camera);
    else
        m_camera.reset();
}

} // namespace QZR

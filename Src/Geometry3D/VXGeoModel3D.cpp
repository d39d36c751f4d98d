/*
 * Wraps an engine QZGeoModelPro as a page-scriptable node model. The constructor registers the
 * file path, the longitude-latitude flag and the node animation for the page, then installs a new
 * engine geometry. The model constructor then copies a model's node into it. The node animation
 * wrapper is cached and handed out again only while it still wraps the engine's current node
 * animation.
 */
#include "Geometry3D/VXGeoModel3D.h"

#include "Models/VXModel.h"
#include "Models/VXNodeAnimation.h"

#include <Conversions.h>
#include <KoBase3D/QZModelNode.h>
#include <KoGeometry3D/QZGeoModelPro.h>

VXGeoModel3D::VXGeoModel3D()
{
    using S = VXGeoModel3D;
    using E = QZR::QZGeoModelPro;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("FilePath",
                     &S::Read<&E::GetFilePathName, &UnicodeToStdString>,
                     &S::Write<&E::SetFilePathName, &StdStringToUnicode>);
            r.GetSet("IsLonLat", &S::Read<&E::GetSpherePlaced>, &S::Write<&E::SetSpherePlaced>);
            r.Get("NodeAnimation", &S::GetNodeAnimation);
        });
    SetQZGeometry(new QZR::QZGeoModelPro());
}

VXGeoModel3D::VXGeoModel3D(const VXModel* model) : VXGeoModel3D()
{
    // A null model, or one without a node, leaves the fresh engine node as the default constructor
    // made it.
    const QZR::QZModelNode* node = model ? model->GetModelNode() : nullptr;
    if (node)
        *GetEngine()->GetModelNode() = *node;
}

VXGeoModel3D::~VXGeoModel3D() = default;

boost::shared_ptr<VXNodeAnimation> VXGeoModel3D::GetNodeAnimation()
{
    QZR::QZGeoModelPro* model = GetEngine();
    if (!model)
        return {};
    if (m_nodeAnimation && m_nodeAnimation->GetQZNodeAnimation() == model->GetNodeAnimation())
        return m_nodeAnimation;
    if (!model->GetNodeAnimation())
        model->CreateNodeAnimation();
    m_nodeAnimation = model->GetNodeAnimation() ? VXNodeAnimation::Create(model->GetNodeAnimation())
                                                : boost::shared_ptr<VXNodeAnimation>();
    return m_nodeAnimation;
}

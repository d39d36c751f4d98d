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
    const QZR::QZModelNode* node = model ? model->GetModelNode() : nullptr;
    if (node)
        *ModelPro()->GetModelNode() = *node;
}

VXGeoModel3D::~VXGeoModel3D() = default;

boost::shared_ptr<VXNodeAnimation> VXGeoModel3D::GetNodeAnimation()
{
    QZR::QZGeoModelPro* model = ModelPro();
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

bool VXGeoModel3D::Fits(const QZR::QZGeometry& geometry) const
{
    return dynamic_cast<const QZR::QZGeoModelPro*>(&geometry) != nullptr;
}

QZR::QZGeoModelPro* VXGeoModel3D::ModelPro() const
{
    return dynamic_cast<QZR::QZGeoModelPro*>(GetQZGeometry());
}

#include "Geometry3D/VXGeoModel3D.h"

#include "Models/VXModel.h"
#include "Models/VXNodeAnimation.h"

#include <Conversions.h>
#include <KoBase3D/QZModelNode.h>
#include <KoGeometry3D/QZGeoModelPro.h>

VXGeoModel3D::VXGeoModel3D()
{
    using M = VXGeoModel3D;
    registerClassMembers<M>(
        [](auto& r)
        {
            r.GetSet("FilePath", &M::GetFilePath, &M::SetFilePath);
            r.GetSet("IsLonLat", &M::IsLonLat, &M::SetLonLat);
            r.Get("NodeAnimation", &M::GetNodeAnimation);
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

std::string VXGeoModel3D::GetFilePath() const
{
    const QZR::QZGeoModelPro* model = ModelPro();
    return model ? UnicodeToStdString(model->GetFilePathName()) : std::string();
}

void VXGeoModel3D::SetFilePath(const std::string& path)
{
    if (QZR::QZGeoModelPro* model = ModelPro())
        model->SetFilePathName(StdStringToUnicode(path));
}

bool VXGeoModel3D::IsLonLat() const
{
    const QZR::QZGeoModelPro* model = ModelPro();
    return model && model->GetSpherePlaced();
}

void VXGeoModel3D::SetLonLat(bool lonLat)
{
    if (QZR::QZGeoModelPro* model = ModelPro())
        model->SetSpherePlaced(lonLat);
}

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

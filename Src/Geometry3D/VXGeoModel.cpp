#include "Geometry3D/VXGeoModel.h"

#include "Models/VXAnimation.h"
#include "Models/VXMeshes.h"
#include "Models/VXNodeAnimation.h"
#include "Services/DownloadCache.h"

#include <KoBase3D/ModelDataInfo.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZExchangeParamsManager.h>
#include <KoFileParser/QZFileParseManager.h>
#include <KoFileParser/QZFileParseModel.h>
#include <KoFileParser/QZFileType.h>
#include <KoFileParser/QZImportParams.h>
#include <KoGeometry3D/QZGeoModel.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <memory>

namespace
{
// The model data read from the file and the box around its vertices; null when it cannot be
// read, and `hasReader` false when the engine has no reader for the type.
std::unique_ptr<QZR::ModelDataInfo> readModelFile(int type,
                                                  const CachedModel& model,
                                                  QZR::QZBoundingBox& box,
                                                  bool& hasReader,
                                                  const std::function<void()>& beforeRead)
{
    std::unique_ptr<QZR::QZExchangeParams> params(
        QZR::QZExchangeParamsManager::MakeImportParams(type, PLTX::PltxUnicodeString()));
    auto* import = dynamic_cast<QZR::QZImportParams*>(params.get());
    QZR::QZFileParser* parser = QZR::QZFileParseManager::CreateFileParser(type, 0);
    auto* modelParser = dynamic_cast<QZR::QZFileParseModel*>(parser);
    hasReader = import && modelParser;
    std::unique_ptr<QZR::ModelDataInfo> data;
    if (hasReader)
    {
        if (beforeRead)
            beforeRead();
        import->SetFilePathName(model.file);
        import->SetCompanionFolder(model.companions);
        if (modelParser->Open(import))
        {
            data.reset(modelParser->GetModelDataInfo());
            box = modelParser->GetModelBox();
        }
    }
    QZR::QZFileParseManager::DestroyFileParser(parser);
    return data;
}
} // namespace

VXGeoModel::VXGeoModel()
{
    using S = VXGeoModel;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("DataName", &S::GetDataName, &S::SetDataName);
            r.GetSet("AnimationState", &S::GetAnimationState, &S::SetAnimationState);
            r.Get("Meshes", &S::GetMeshes);
            r.Get("NodeAnimationState", &S::GetNodeAnimationState);
            r.Method("FromModelFile", &S::FromModelFile);
        });
    SetQZGeometry(new QZR::QZGeoModel());
}

VXGeoModel::~VXGeoModel() = default;

VXGeoModel::LoadedModel VXGeoModel::LoadEngineModel(const CachedModel& cached,
                                                    const std::function<void()>& beforeRead)
{
    LoadedModel loaded;
    auto model = std::make_unique<QZR::QZGeoModel>();
    const int type = QZR::QZFileType::ExtNameToFileType(QZR::QZFile::GetExt(cached.file));
    if (type == QZR::QZFileType::ModelAttached)
    {
        if (beforeRead)
            beforeRead();
        model->SetAttachedFilePath(cached.file);
        loaded.hasReader = true;
        loaded.model = std::move(model);
        return loaded;
    }
    QZR::QZBoundingBox box;
    std::unique_ptr<QZR::ModelDataInfo> data =
        readModelFile(type, cached, box, loaded.hasReader, beforeRead);
    if (!loaded.hasReader)
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString("the engine reads no model of this type: ") + cached.file);
        return loaded;
    }
    // A file the reader refuses leaves the reader's one record of why.
    if (!data)
        return loaded;
    model->SetModelDataInfo(data.release(), box);
    loaded.model = std::move(model);
    return loaded;
}

boost::shared_ptr<VXAnimation> VXGeoModel::GetAnimationState()
{
    const QZR::QZGeoModel* model = GetEngine();
    QZR::ModelDataInfo* data = model ? model->GetModelDataInfo() : nullptr;
    if (!data)
        return {};
    // A wrapper over data that has since been replaced gives way to one over the current data.
    if (!m_animationState || (m_animationState->GetQZAnimation() != data->GetAnimationState()))
        m_animationState = boost::make_shared<VXAnimation>(data->GetAnimationState(), false);
    return m_animationState;
}

void VXGeoModel::SetAnimationState(const boost::shared_ptr<VXAnimation>& animation)
{
    const QZR::QZGeoModel* model = GetEngine();
    QZR::ModelDataInfo* data = model ? model->GetModelDataInfo() : nullptr;
    if (!data || !m_animationState || !animation || !animation->GetAutoRelease() ||
        !animation->GetQZAnimation() ||
        animation->GetQZAnimation() == m_animationState->GetQZAnimation())
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AnimationState: the animation is not installed"));
        return;
    }
    m_animationState->ReleaseQZAnimation();
    data->SetAnimationState(animation->GetQZAnimation());
    animation->SetAutoRelease(false);
    m_animationState = animation;
}

boost::shared_ptr<VXMeshes> VXGeoModel::GetMeshes()
{
    QZR::QZGeoModel* model = GetEngine();
    if (!model)
        return {};
    return boost::make_shared<VXMeshes>(Self(), model);
}

boost::shared_ptr<VXNodeAnimation> VXGeoModel::GetNodeAnimationState()
{
    const QZR::QZGeoModel* model = GetEngine();
    QZR::ModelDataInfo* data = model ? model->GetModelDataInfo() : nullptr;
    if (!data)
        return {};
    if (m_nodeAnimationState && m_nodeAnimationState->GetQZNodeAnimation() &&
        m_nodeAnimationState->GetQZNodeAnimation() == data->GetNodeAnimation())
        return m_nodeAnimationState;
    data->CreateNodeAnimation();
    m_nodeAnimationState = VXNodeAnimation::Create(data->GetNodeAnimation());
    return m_nodeAnimationState;
}

bool VXGeoModel::FromModelFile(const std::string& path)
{
    m_dataName = path;
    // Nothing to read (the cache logged why): the model stays as it is.
    const CachedModel cached = DownloadModelToCache(path);
    if (cached.file.IsEmpty())
        return false;
    // The current model data goes once a reader is found, whatever the outcome: a read model
    // replaces it, a failed read leaves the model empty, its base data in place. It goes before
    // the read, so that the two never take memory at once and the import finds the memory the
    // old data held free.
    LoadedModel loaded = LoadEngineModel(cached, [this] { ClearModel(); });
    if (!loaded.hasReader)
        return false;
    // A file that does not read leaves the model empty, "IsEmpty" telling the page so, and the
    // reader's one record of why.
    std::unique_ptr<QZR::QZGeoModel> model = std::move(loaded.model);
    if (!model)
        return false;
    if (const QZR::QZGeoModel* current = GetEngine())
    {
        const bool ownBox = model->HasOwnBoundingBox();
        const QZR::QZBoundingBox box = model->GetBoundingBox();
        model->CopyAllBaseData(*current);
        if (ownBox)
            model->SetBoundingBox(box);
    }
    model->SetGGMName(cached.file);
    return SetQZGeometry(model.release());
}

bool VXGeoModel::IsEmpty() const
{
    const QZR::QZGeoModel* model = GetEngine();
    const QZR::ModelDataInfo* data = model ? model->GetModelDataInfo() : nullptr;
    if (!data)
        return true;
    return data->GetMeshes().GetSize() == 0 && data->GetMaterials().GetSize() == 0;
}

void VXGeoModel::SetEmpty()
{
    if (const QZR::QZGeoModel* model = GetEngine())
    {
        if (QZR::ModelDataInfo* data = model->GetModelDataInfo())
            data->Clear();
    }
    m_dataName.clear();
}

void VXGeoModel::ClearModel()
{
    QZR::QZGeoModel* model = GetEngine();
    if (!model)
        return;
    if (QZR::ModelDataInfo* data = model->GetModelDataInfo())
        data->Clear();
    model->SetAttachedFilePath(PLTX::PltxUnicodeString());
    model->SetGGMName(PLTX::PltxUnicodeString());
}

boost::shared_ptr<VXGeometry> VXGeoModel::Clone()
{
    boost::shared_ptr<VXGeometry> copy = VXGeometry3D::Clone();
    if (auto* model = dynamic_cast<VXGeoModel*>(copy.get()))
        model->m_dataName = m_dataName;
    return copy;
}

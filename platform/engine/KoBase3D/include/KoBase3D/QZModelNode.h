#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/ModelDataInfo.h>

namespace QZR
{
/// A model read into a node: the file it came from and the model data read from it. Assignment
/// copies both (the data deeply).
class QZModelNode : public QZObject, public QZInstanceCounter<QZModelNode>
{
public:
    QZModelNode() = default;
    QZModelNode(const QZModelNode& other) = default;
    QZModelNode& operator=(const QZModelNode& other) = default;
    ~QZModelNode() override = default;

    const PLTX::PltxUnicodeString& GetFilePathName() const { return m_filePath; }
    void SetFilePathName(const PLTX::PltxUnicodeString& path) { m_filePath = path; }
    ModelDataInfo& GetModelData() { return m_data; }
    const ModelDataInfo& GetModelData() const { return m_data; }

private:
    PLTX::PltxUnicodeString m_filePath;
    ModelDataInfo m_data;
};

} // namespace QZR

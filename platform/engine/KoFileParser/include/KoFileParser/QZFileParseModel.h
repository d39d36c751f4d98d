#pragma once

#include <KoBase3D/QZBoundingBox.h>
#include <KoFileParser/QZFileParser.h>
#include <memory>

namespace QZR
{
class ModelDataInfo;
class QZModelNode;

/// The reader of model files: it reads every mesh of the file (positions, normals, the first
/// set of texture coordinates, triangle indexes and the first set of vertex colours, in the
/// model's own coordinates; meshes of more than 65535 vertices are split so that 16-bit
/// indexes reach them all), every material (name, first diffuse texture as the file names it,
/// diffuse, ambient, specular and emissive colours, shininess) and the first animation of the
/// file as the animation state (length, start 0 and end in seconds) and, where that animation
/// moves a node, the node's key positions as the node animation.
///
/// Files above 256 MiB are refused. Besides itself and "data:" addresses, a model reads only
/// regular files inside the companion folder its import parameters give (none when they give
/// none; QZImportParams::SetCompanionFolder), never through a link, an absolute name, an address
/// or a ".." step. A file it names that it may not read is taken as missing, with a log record:
/// the model loads without it where the importer can (a material library, a picture, whose
/// name the material then drops) and is refused where it cannot (a buffer). A model is held to
/// bounds of node depth (256) and of node, mesh, vertex and face counts, checked in its document
/// before the import and in the scene after it; a model that exceeds a bound is refused with a
/// log record. Imports run on one kept thread with a large stack, whichever
/// thread opens the file; the model data is made from the imported scene on the thread that
/// opens the file, which keeps it. The model types differ only in how the file's content is
/// recognised (`GetFormatHint`).
class QZFileParseModel : public QZFileParser
{
public:
    QZFileParseModel();
    ~QZFileParseModel() override;

    /// Reads the file into the node given with SetParserModelPro, else into the reader's own
    /// model data. A file that cannot be read leaves both as they were.
    bool Open(const QZExchangeParams* params) override;

    /// Reads the next file into `node` (its model data is replaced and its file path set); null
    /// reads into the reader's own data again.
    void SetParserModelPro(QZModelNode* node) { m_node = node; }
    /// Hands over the model data read by the last successful Open into the reader's own data;
    /// the caller owns it. Null before that and on a second call.
    ModelDataInfo* GetModelDataInfo();
    /// The box around the vertices of the model data the last successful Open read (its
    /// ComputeBoundingBox()), found as the data was made.
    const QZBoundingBox& GetModelBox() const { return m_box; }

    /// The post-processing steps the reader asks of the importer (Assimp's aiProcess flags),
    /// for comparisons with what the importer reports.
    static unsigned int ImportSteps();

protected:
    /// The format to read the content as, whatever the file's extension ("glb"); empty to go by
    /// the file's own extension.
    virtual const char* GetFormatHint() const { return ""; }

private:
    QZModelNode* m_node = nullptr;
    std::unique_ptr<ModelDataInfo> m_data;
    QZBoundingBox m_box;
};

} // namespace QZR

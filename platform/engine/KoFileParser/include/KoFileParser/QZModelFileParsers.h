#pragma once

#include <KoFileParser/QZFileParseModel.h>
#include <KoFileParser/QZFileType.h>

namespace QZR
{
/// The reader of a model file type read by its own extension (".3ds", ".obj", ".dae",
/// ".gltf", ".glb").
template <int Type> class QZFileParseModelOf : public QZFileParseModel
{
public:
    int GetFileType() const override { return Type; }
};

using QZFileParse3DS = QZFileParseModelOf<QZFileType::Model3DS>;
using QZFileParseOBJ = QZFileParseModelOf<QZFileType::ModelOBJ>;
using QZFileParseDAE = QZFileParseModelOf<QZFileType::ModelDAE>;
using QZFileParseGLTF = QZFileParseModelOf<QZFileType::ModelGLTF>;
using QZFileParseGLB = QZFileParseModelOf<QZFileType::ModelGLB>;

/// The reader of the engine's own model files (".ggm"): binary glTF content under the
/// engine's extension.
class QZFileParseGGM : public QZFileParseModel
{
public:
    int GetFileType() const override { return QZFileType::ModelGGM; }

protected:
    const char* GetFormatHint() const override { return "glb"; }
};

} // namespace QZR

#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
/// The engine's file types and its table from file extension to type.
///
/// Model files: ".3ds" 501, ".ggm" 502 (the engine's own model format: binary glTF content
/// under its own extension), ".obj" 503, ".dae" 504, ".gltf" 505, ".glb" 506, each read by a
/// parser; ".osgb" 510, a model file that the renderer reads itself and that is attached by
/// path without parsing.
class QZFileType
{
public:
    QZFileType() = delete;

    enum Type : int
    {
        Unknown = 0,
        Model3DS = 501,
        ModelGGM = 502,
        ModelOBJ = 503,
        ModelDAE = 504,
        ModelGLTF = 505,
        ModelGLB = 506,
        ModelAttached = 510
    };

    /// The type for a file extension, with or without its leading dot, in any case; Unknown
    /// (0) for an extension the table does not hold.
    static int ExtNameToFileType(const PLTX::PltxUnicodeString& extension);
    /// True for the model file types, the attached one included.
    static bool IsModelFileType(int type);
};

} // namespace QZR

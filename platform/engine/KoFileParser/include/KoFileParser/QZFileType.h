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
        /// A JPEG picture; export parameters made for it write JPEG.
        PictureJPG = 122,
        Model3DS = 501,     ///< ".3ds"
        ModelGGM = 502,     ///< ".ggm", the engine's own model format (binary glTF content)
        ModelOBJ = 503,     ///< ".obj"
        ModelDAE = 504,     ///< ".dae"
        ModelGLTF = 505,    ///< ".gltf"
        ModelGLB = 506,     ///< ".glb"
        ModelAttached = 510 ///< ".osgb", attached by path without parsing
    };

    /// The type for a file extension, with or without its leading dot, in any case; Unknown
    /// (0) for an extension the table does not hold.
    static int ExtNameToFileType(const PLTX::PltxUnicodeString& extension);
    /// True for the model file types, the attached one included.
    static bool IsModelFileType(int type);
};

} // namespace QZR

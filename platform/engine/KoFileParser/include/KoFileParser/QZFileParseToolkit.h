#pragma once

#include <KoBase/PltxRect2D.h>

namespace QZR
{
class QZExchangeParams;
class QZImageData;

/// The engine's file writers.
class QZFileParseToolkit
{
public:
    QZFileParseToolkit() = delete;

    /// Writes the image to the parameters' file as a PNG, JPEG (quality 90) or 24-bit BMP picture
    /// of the parameters' format, without alpha, the part inside `region` when it is not empty
    /// (the whole image otherwise), flipped upside down when `flip` is true. The file's folder
    /// must exist; a file there is replaced. False for null arguments, an empty path, an empty
    /// image, the TIF format (logged), a file that cannot be written (logged) or while the failure
    /// switch is on. Recorded in the call journal.
    static bool SaveImageData(const QZExchangeParams* params,
                              const QZImageData* image,
                              bool flip,
                              const PLTX::PltxRect2D& region);

    /// Makes every SaveImageData fail (true) or work again (false); for tests.
    static void SetSaveFails(bool fail);
};

} // namespace QZR

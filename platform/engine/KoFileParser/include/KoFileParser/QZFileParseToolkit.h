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

    /// Writes the image to the parameters' file, the part inside `region` when it is not empty
    /// (the whole image otherwise). The file's folder must exist; a file there is replaced. The
    /// image is written uncompressed whatever the format (a binary portable pixmap with a
    /// comment naming the format), flipped upside down when `flip` is true. False for null
    /// arguments, an empty path, an empty image, a file that cannot be written or while the
    /// failure switch is on. Recorded in the call journal.
    static bool SaveImageData(const QZExchangeParams* params,
                              const QZImageData* image,
                              bool flip,
                              const PLTX::PltxRect2D& region);

    /// Makes every SaveImageData fail (true) or work again (false); for tests.
    static void SetSaveFails(bool fail);
};

} // namespace QZR

#pragma once

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>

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
    /// image, the TIF format, a file that cannot be written or while the failure switch is on:
    /// nothing is logged, the reason is kept for the caller's record (GetLastFailure). Recorded
    /// in the call journal.
    static bool SaveImageData(const QZExchangeParams* params,
                              const QZImageData* image,
                              bool flip,
                              const PLTX::PltxRect2D& region);

    /// Why the calling thread's last SaveImageData failed ("TIF pictures are not written", "the
    /// picture cannot be written: <the system's reason>" and the like); "" after one that
    /// succeeded and before any.
    static PLTX::PltxUnicodeString GetLastFailure();

    /// Makes every SaveImageData fail (true) or work again (false); for tests.
    static void SetSaveFails(bool fail);
};

} // namespace QZR

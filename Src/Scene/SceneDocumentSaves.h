#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <memory>

namespace QZR
{
class QZMarkup;
}

/// Saves of rewritten scene documents into the cache, each on a thread of its own, so that an
/// opening hands its document over and returns while the document is written. One save runs at
/// a time in the process. Whoever reads or replaces a cached scene document, or removes what
/// holds it, first waits for the save in flight with `Finish`.
class SceneDocumentSaves
{
public:
    /// Saves `document` to `path` as `QZR::QZMarkup::SaveCache` does (the file is replaced only
    /// once the new one is written whole), after any save still in flight, and frees the
    /// document then. A save that fails logs "the rewritten scene document was not saved: " with
    /// the path.
    static void Start(std::unique_ptr<QZR::QZMarkup> document, PLTX::PltxUnicodeString path);
    /// Returns once the save in flight, if any, has ended.
    static void Finish();
};

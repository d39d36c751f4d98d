#pragma once

#include <KoBase/PltxUnicodeString.h>

namespace QZR
{
class QZExchangeParams;

/// Makes the parameters of the engine's exports and imports.
class QZExchangeParamsManager
{
public:
    QZExchangeParamsManager() = delete;

    /// New export parameters for the format (a QZExportFileType code); the caller deletes them.
    /// Null for a code the engine does not export to. Recorded in the call journal.
    static QZExchangeParams* MakeExportParams(int type);
    /// New import parameters for a model file type (a QZFileType code, QZModelImportParams);
    /// the caller deletes them. `options` is kept for the engine's importers and unused here.
    /// Null for a type that is no model file type.
    static QZExchangeParams* MakeImportParams(int type, const PLTX::PltxUnicodeString& options);
};

} // namespace QZR

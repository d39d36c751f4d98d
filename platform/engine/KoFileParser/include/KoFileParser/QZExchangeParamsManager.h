#pragma once

namespace QZR
{
class QZExchangeParams;

/// Makes the parameters of the engine's exports.
class QZExchangeParamsManager
{
public:
    QZExchangeParamsManager() = delete;

    /// New export parameters for the format (a QZExportFileType code); the caller deletes them.
    /// Null for a code the engine does not export to. Recorded in the call journal.
    static QZExchangeParams* MakeExportParams(int type);
};

} // namespace QZR

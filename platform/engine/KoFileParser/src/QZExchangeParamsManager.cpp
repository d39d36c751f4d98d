/*
 * Each call makes a new parameter object with new: one for an export file type, or one for a model
 * import type. A type outside those gives null.
 */
#include <KoBase/QZCallJournal.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZExchangeParamsManager.h>
#include <KoFileParser/QZFileType.h>
#include <KoFileParser/QZModelImportParams.h>
#include <string>

namespace QZR
{
QZExchangeParams* QZExchangeParamsManager::MakeExportParams(int type)
{
    // The call is recorded before the range check, so a refused type leaves a record too.
    QZCallJournal::Record("QZExchangeParamsManager::MakeExportParams(" + std::to_string(type) +
                          ")");
    // Only types from ExportBMP to ExportTIF inclusive are accepted; a negative or larger one
    // gives null.
    if (type < ExportBMP || type > ExportTIF)
        return nullptr;
    return new QZExchangeParams(static_cast<QZExportFileType>(type));
}

QZExchangeParams* QZExchangeParamsManager::MakeImportParams(int type,
                                                            const PLTX::PltxUnicodeString&)
{
    if (!QZFileType::IsModelFileType(type))
        return nullptr;
    return new QZModelImportParams(type);
}

} // namespace QZR

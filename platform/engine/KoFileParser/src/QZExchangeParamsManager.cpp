#include <KoBase/QZCallJournal.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZExchangeParamsManager.h>
#include <string>

namespace QZR
{
QZExchangeParams* QZExchangeParamsManager::MakeExportParams(int type)
{
    QZCallJournal::Record("QZExchangeParamsManager::MakeExportParams(" + std::to_string(type) +
                          ")");
    if (type < ExportBMP || type > ExportTIF)
        return nullptr;
    return new QZExchangeParams(static_cast<QZExportFileType>(type));
}

} // namespace QZR

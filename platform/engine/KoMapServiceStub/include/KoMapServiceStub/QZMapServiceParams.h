#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
/// Base of the parameters of a map service: the kind code it was made with and the service's
/// address.
class QZMapServiceParams : public QZObject, public QZInstanceCounter<QZMapServiceParams>
{
public:
    explicit QZMapServiceParams(int code);
    ~QZMapServiceParams() override;

    /// The kind code the parameters were made with (QZMapServiceParamsManager::MakeParams).
    int GetCode() const { return m_code; }

    /// Address of the service, written directly by whoever sets the service up.
    PLTX::PltxUnicodeString m_strServiceAddress;

private:
    int m_code;
};

} // namespace QZR

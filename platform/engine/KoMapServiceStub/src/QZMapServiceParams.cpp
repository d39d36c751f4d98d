/*
 * Keeps the kind code given at construction for GetCode.
 */
#include <KoMapServiceStub/QZMapServiceParams.h>

namespace QZR
{
QZMapServiceParams::QZMapServiceParams(int code) : m_code(code) {}

QZMapServiceParams::~QZMapServiceParams() = default;

} // namespace QZR

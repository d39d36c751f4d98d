#pragma once

namespace QZR
{
class QZMapServiceParams;

/// Makes the parameters of map services by kind code.
class QZMapServiceParamsManager
{
public:
    /// New parameters of the kind (229: QZCustomMapServiceParams, 26: QZWMTSParams), which the
    /// caller owns; null for another code and while the test switch is on. Recorded in the call
    /// journal.
    static QZMapServiceParams* MakeParams(int code);

    /// Test switch: while on, MakeParams gives null.
    static void SetMakeFails(bool fails);
};

} // namespace QZR

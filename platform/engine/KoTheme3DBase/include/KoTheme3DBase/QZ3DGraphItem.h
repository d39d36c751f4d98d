#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoToolkit/QZStyle.h>

namespace QZR
{
/// One series of a graph map, fed by an expression over an object's fields or by memory values.
/// A copy is a new engine object; assignment copies every setting and keeps the identity.
class QZ3DGraphItem : public QZObject, public QZInstanceCounter<QZ3DGraphItem>
{
public:
    /// Data mode of a series fed by its memory values.
    static constexpr int DataModeMemory = 2;

    QZ3DGraphItem();
    ~QZ3DGraphItem() override;

    PLTX::PltxUnicodeString m_strExpression;
    PLTX::PltxUnicodeString m_strCaption;
    QZStyle m_style;
    /// 0 the expression feeds the series, 2 the memory values do.
    int m_nDataMode = 0;
    /// The series' values when it is fed from memory, one per memory key of the map.
    PLTX::PltxArray<double> m_arrMemoryValues;
};

} // namespace QZR

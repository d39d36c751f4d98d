#pragma once

#include <KoBase/PltxDict.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>

namespace QZR
{
/// Base of the engine's thematic maps, which a layer draws its objects with: the expression over
/// an object's fields, a table of external ("memory") data and the XML form. The kinds live in
/// KoTheme3DBase, which also describes their XML.
class QZTheme3D : public QZObject, public QZInstanceCounter<QZTheme3D>
{
public:
    /// Thematic-map type codes.
    enum QZTheme3DType
    {
        Theme3DUnique = 1,
        Theme3DRange = 2,
        Theme3DLabel = 3,
        Theme3DGraph = 4,
    };

    /// How a range map places its breakpoints.
    enum QZClass3DType
    {
        Class3DCustom = 0,       ///< breakpoints as given
        Class3DEqualInterval = 1 ///< breakpoints at equal steps
    };

    /// External data keyed and valued by text, in ascending key order.
    using ExternalData = PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString>;

    QZTheme3D();
    ~QZTheme3D() override;

    /// The kind's type code.
    virtual int GetType() const = 0;
    /// A copy of the same kind; the caller owns it.
    virtual QZTheme3D* Clone() const = 0;

    /// The expression over an object's fields that the map is drawn by.
    virtual PLTX::PltxUnicodeString GetExpression() const { return m_expression; }
    void SetExpression(const PLTX::PltxUnicodeString& expression) { m_expression = expression; }

    /// The external data table.
    ExternalData& GetExternalData() { return m_externalData; }
    const ExternalData& GetExternalData() const { return m_externalData; }
    void ClearExternalData() { m_externalData.RemoveAll(); }
    /// Stores the value under the key, replacing an earlier value.
    void SetExternalValue(const PLTX::PltxUnicodeString& key, const PLTX::PltxUnicodeString& value)
    {
        m_externalData.SetAt(key, value);
    }
    /// 0 when the external data was set empty, 1 when it was set with entries.
    int GetDataType() const { return m_dataType; }
    void SetDataType(int type) { m_dataType = type; }

    /// The one format version of the maps' XML that is written and read.
    static constexpr int kXmlVersion = 1;

    /// The map as XML in the given format version (KoTheme3DBase/README.md); "" for a version
    /// that is not known. `options` is accepted for the engine's argument list.
    virtual PLTX::PltxUnicodeString ToXML(int version,
                                          const PLTX::PltxUnicodeString& options) const = 0;
    /// Replaces the whole map by the one the XML describes; false, with nothing changed, for an
    /// unknown version, a malformed document or one of another kind.
    virtual bool FromXML(const PLTX::PltxUnicodeString& xml,
                         int version,
                         const PLTX::PltxUnicodeString& options) = 0;

private:
    PLTX::PltxUnicodeString m_expression;
    ExternalData m_externalData;
    int m_dataType = 0;
};

} // namespace QZR

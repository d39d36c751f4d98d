#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace PLTX
{
/// Description of one attribute field of a dataset: names, type, role, size, default value,
/// index and flags.
///
/// The plug-in embeds these records by value and builds, copies, assigns and destroys them only
/// through the constructors, assignment and destructor below, which are therefore defined out of
/// line and exported; it reads `name`, `foreignName` and `fieldType` directly. Members marked
/// "copied and compared only" are carried for the engine and have no meaning in this library.
class PltxFieldInfo
{
public:
    /// The field's data type; codes come from the engine and pass through unchanged.
    enum FieldType : int32_t
    {
        UnknownType = 0,
        /// Values of the field are read back as booleans.
        BooleanType = 1
    };

    /// The field's role; codes come from the engine and pass through unchanged.
    enum FieldSign : int32_t
    {
        NoSign = 0,
        /// The two roles that mark a field without the "Gv" prefix as a system field.
        SystemSign = 11,
        SystemSign2 = 12
    };

    PltxFieldInfo();
    PltxFieldInfo(const PltxFieldInfo& other);
    /// Copies every member; returns the target.
    const PltxFieldInfo& operator=(const PltxFieldInfo& other);
    ~PltxFieldInfo();

    /// True when every member is equal (strings compared exactly).
    bool operator==(const PltxFieldInfo& other) const;
    bool operator!=(const PltxFieldInfo& other) const;

    /// `canUpdate`: non-zero when the field's values may be written.
    unsigned char CanUpdate() const;
    /// True when the field has an index, that is when `indexName` is not empty.
    bool IsContainIndex() const;
    /// The default value as text.
    PltxUnicodeString& GetDefaultValue();
    const PltxUnicodeString& GetDefaultValue() const;
    void SetDefaultValue(const PltxUnicodeString& value);

    /// True for a reserved system field: a name (qualifier such as "T." ignored) that is one of
    /// the reserved "Gv" names, or a name without the "Gv" prefix whose sign is 11 or 12 or whose
    /// `systemFlag` is set. "GvUserID" is never a system field.
    bool IsSystemField() const;
    /// True for a field that holds geometry or coordinates: a name beginning with "GvGeometry",
    /// "GvX", "GvY" or "GvZ", directly or after a qualifier, other than "GvGeometryID" anywhere
    /// in the name and the unqualified "GvGeometrySize". Case is ignored.
    bool IsGeoField() const;
    /// True for the field "GvUUID" (qualifier ignored, case ignored).
    bool IsUUIDField() const;

    unsigned char auxFlag1 = 0;
    /// Non-zero marks a field without the "Gv" prefix as a system field.
    unsigned char systemFlag = 0;
    /// Becomes the `flag` of a field definition.
    unsigned char defineFlag = 0;
    unsigned char auxFlag2 = 1;
    int32_t auxInt1 = -1;
    int32_t auxInt2 = -1;
    /// Field size as the engine counts it; becomes the `size` of a field definition.
    int32_t size = 0;
    int32_t auxInt3 = 0;
    int32_t auxInt4 = 0;
    int32_t auxInt5 = 0;
    FieldType fieldType = UnknownType;
    FieldSign fieldSign = NoSign;
    PltxUnicodeString name;
    /// The field's second name, shown to pages as "ForeignName".
    PltxUnicodeString foreignName;
    PltxUnicodeString auxText1;
    PltxUnicodeString auxText2;
    PltxUnicodeString auxText3;
    PltxUnicodeString auxText4;
    PltxUnicodeString defaultValue;
    PltxUnicodeString auxText5;
    PltxUnicodeString auxText6;
    unsigned char canUpdate = 1;
    /// Name of an index on the field; empty when the field has none.
    PltxUnicodeString indexName;
};

} // namespace PLTX

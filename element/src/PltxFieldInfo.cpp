/*
 * Describes one field of a table and classifies it by name. Assignment and equality go through
 * every member one by one, so a new member belongs in both. IsSystemField and IsUUIDField drop a
 * qualifier ending at the first dot and compare case-insensitively. IsGeoField instead uppercases
 * the full name and looks for fixed prefixes at the start or after a dot. Only IsSystemField
 * consults the field's sign and system flag, and only when the unqualified name lacks the Gv
 * prefix.
 */
#include <KoElement/PltxFieldInfo.h>

namespace PLTX
{
namespace
{
// The engine's own fields. Their names are reserved whatever the field's sign or flags say.
const char* const kSystemFieldNames[] = {"GvID",
                                         "GvSdriN",
                                         "GvSdriS",
                                         "GvSdriW",
                                         "GvSdriE",
                                         "GvGeometry",
                                         "GvX",
                                         "GvY",
                                         "GvZ",
                                         "GvKey",
                                         "GvGranule",
                                         "GvLength",
                                         "GvArea",
                                         "GvPerimeter",
                                         "GvLibTileID",
                                         "GvEdgeID",
                                         "GvFNode",
                                         "GvTNode",
                                         "GvResistanceA",
                                         "GvResistanceB",
                                         "GvTopoError",
                                         "GvNodeID",
                                         "GvGeoType",
                                         "GvRouteID",
                                         "GVMAXMEASURE",
                                         "GVMINMEASURE",
                                         "GvGeometrySize",
                                         "GvVertexSeq",
                                         "GvHashCode",
                                         "GvGeoPosition",
                                         "GvTileIDColLeft",
                                         "GvTileIDColRight",
                                         "GvTileIDRowTop",
                                         "GvTileIDRowBottom",
                                         "GvTileIDRow",
                                         "GvTileIDCol",
                                         "GvGeometryID"};

// The name without a qualifier: the text after the first "." when that "." is not the first
// character.
PltxUnicodeString unqualified(const PltxUnicodeString& name)
{
    // For "t.GvX" the dot is at 1 and "GvX" is returned; "a.b.c" gives "b.c"; ".GvX", whose dot
    // comes first, is returned whole.
    const int dot = name.Find(u'.');
    return dot > 0 ? name.Mid(dot + 1) : name;
}

bool hasSystemPrefix(const PltxUnicodeString& name)
{
    // Case is ignored, so "gvX" and "GVX" both carry the prefix.
    return name.Left(2).CompareNoCase(PltxUnicodeString("Gv")) == 0;
}

bool isReservedName(const PltxUnicodeString& name)
{
    for (const char* reserved : kSystemFieldNames)
    {
        // Case is ignored, so "gvid" matches the reserved "GvID".
        if (name.CompareNoCase(PltxUnicodeString(reserved)) == 0)
            return true;
    }
    return false;
}

bool startsWith(const PltxUnicodeString& text, const char* prefix)
{
    const PltxUnicodeString head(prefix);
    // Case-sensitive, unlike the helpers above; IsGeoField uppercases the name first so that it
    // matches its uppercase prefixes.
    return text.Left(head.GetLength()) == head;
}
} // namespace

PltxFieldInfo::PltxFieldInfo() = default;
PltxFieldInfo::PltxFieldInfo(const PltxFieldInfo& other) = default;
PltxFieldInfo::~PltxFieldInfo() = default;

const PltxFieldInfo& PltxFieldInfo::operator=(const PltxFieldInfo& other)
{
    if (this == &other)
        return *this;
    auxFlag1 = other.auxFlag1;
    systemFlag = other.systemFlag;
    defineFlag = other.defineFlag;
    auxFlag2 = other.auxFlag2;
    auxInt1 = other.auxInt1;
    auxInt2 = other.auxInt2;
    size = other.size;
    auxInt3 = other.auxInt3;
    auxInt4 = other.auxInt4;
    auxInt5 = other.auxInt5;
    fieldType = other.fieldType;
    fieldSign = other.fieldSign;
    name = other.name;
    foreignName = other.foreignName;
    auxText1 = other.auxText1;
    auxText2 = other.auxText2;
    auxText3 = other.auxText3;
    auxText4 = other.auxText4;
    defaultValue = other.defaultValue;
    auxText5 = other.auxText5;
    auxText6 = other.auxText6;
    canUpdate = other.canUpdate;
    indexName = other.indexName;
    return *this;
}

bool PltxFieldInfo::operator==(const PltxFieldInfo& other) const
{
    // Every member, strings included, must be exactly equal; the list mirrors the one in
    // assignment.
    return auxFlag1 == other.auxFlag1 && systemFlag == other.systemFlag &&
           defineFlag == other.defineFlag && auxFlag2 == other.auxFlag2 &&
           auxInt1 == other.auxInt1 && auxInt2 == other.auxInt2 && size == other.size &&
           auxInt3 == other.auxInt3 && auxInt4 == other.auxInt4 && auxInt5 == other.auxInt5 &&
           fieldType == other.fieldType && fieldSign == other.fieldSign && name == other.name &&
           foreignName == other.foreignName && auxText1 == other.auxText1 &&
           auxText2 == other.auxText2 && auxText3 == other.auxText3 && auxText4 == other.auxText4 &&
           defaultValue == other.defaultValue && auxText5 == other.auxText5 &&
           auxText6 == other.auxText6 && canUpdate == other.canUpdate &&
           indexName == other.indexName;
}

bool PltxFieldInfo::operator!=(const PltxFieldInfo& other) const
{
    return !(*this == other);
}

unsigned char PltxFieldInfo::CanUpdate() const
{
    return canUpdate;
}

bool PltxFieldInfo::IsContainIndex() const
{
    // True whenever an index name is set, whatever it contains.
    return !indexName.IsEmpty();
}

PltxUnicodeString& PltxFieldInfo::GetDefaultValue()
{
    return defaultValue;
}

const PltxUnicodeString& PltxFieldInfo::GetDefaultValue() const
{
    return defaultValue;
}

void PltxFieldInfo::SetDefaultValue(const PltxUnicodeString& value)
{
    defaultValue = value;
}

bool PltxFieldInfo::IsSystemField() const
{
    // Order of decision: a name without the Gv prefix falls back to the sign or system flag;
    // "GvUserID" is not system; any other Gv name is system only when it is reserved. So "t.GvX"
    // is system, while "GvFoo" is not, even with its system flag set.
    const PltxUnicodeString text = unqualified(name);
    if (!hasSystemPrefix(text))
        return fieldSign == SystemSign || fieldSign == SystemSign2 || systemFlag != 0;
    if (text.CompareNoCase(PltxUnicodeString("GvUserID")) == 0)
        return false;
    return isReservedName(text);
}

bool PltxFieldInfo::IsGeoField() const
{
    PltxUnicodeString upper = name;
    upper.MakeUpper();
    // Any name containing GVGEOMETRYID anywhere, such as "t.GvGeometryID", is rejected before the
    // prefix test, which it would otherwise pass through GVGEOMETRY.
    if (upper.Find(PltxUnicodeString("GVGEOMETRYID")) >= 0)
        return false;

    bool candidate = false;
    for (const char* head : {"GVGEOMETRY", "GVX", "GVY", "GVZ"})
    {
        // A prefix counts at the start or after a dot that is not the first character: "GVXPOS"
        // and "T.GVZ" qualify, ".GVZ" does not.
        if (startsWith(upper, head) || upper.Find(PltxUnicodeString(".") + head) > 0)
        {
            candidate = true;
            break;
        }
    }
    // Only the exact name GVGEOMETRYSIZE is excluded; a qualified form such as "T.GVGEOMETRYSIZE"
    // is compared whole and stays a candidate.
    return candidate && upper != PltxUnicodeString("GVGEOMETRYSIZE");
}

bool PltxFieldInfo::IsUUIDField() const
{
    const PltxUnicodeString text = unqualified(name);
    // Case is ignored: "t.gvuuid" qualifies once its qualifier is dropped, while "GvUUID2" does
    // not.
    return hasSystemPrefix(text) && text.CompareNoCase(PltxUnicodeString("GvUUID")) == 0;
}

} // namespace PLTX

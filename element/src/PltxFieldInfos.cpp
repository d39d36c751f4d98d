#include <KoElement/PltxFieldInfos.h>
#include <cstdint>

namespace PLTX
{
namespace
{
// Datasets keep field names of at most 30 characters. A longer name is cut to 28, and a name
// made unique gets at most 26 characters before its "_" and number.
constexpr int kMaxNameLength = 30;
constexpr int kCutNameLength = 28;
constexpr int kUniqueStemLength = 26;
constexpr int kMaxForeignNameLength = 28;

// True when one of the first `count` fields is named `name`, case ignored.
bool nameTaken(const PltxFieldInfos& fields, uint32_t count, const PltxUnicodeString& name)
{
    for (uint32_t j = 0; j < count; ++j)
    {
        if (fields.ElementAt(j).name.CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

// A name that differs, case ignored, from the names of the first `count` fields: the stem of
// `name` plus "_" and the first free number. A numeric suffix "_n" (n > 0) already on the name
// is dropped and counting starts after n. The counter is 64-bit, so a suffix at the integer
// limit still gets a larger number.
PltxUnicodeString uniqueName(const PltxFieldInfos& fields, uint32_t count, PltxUnicodeString name)
{
    if (name.GetLength() > kUniqueStemLength)
        name = name.Left(kUniqueStemLength);
    name.TrimRight(PltxUnicodeString());

    long long number = 1;
    const int underscore = name.ReverseFind(u'_');
    if (underscore > 0)
    {
        const int suffix = name.Mid(underscore + 1).ToInt(10);
        if (suffix > 0)
        {
            number = static_cast<long long>(suffix) + 1;
            name = name.Left(underscore);
        }
    }

    PltxUnicodeString candidate = name + u'_' + PltxUnicodeString::From(number++);
    while (nameTaken(fields, count, candidate))
        candidate = name + u'_' + PltxUnicodeString::From(number++);
    return candidate;
}
} // namespace

PltxFieldInfos::PltxFieldInfos() = default;
PltxFieldInfos::PltxFieldInfos(const PltxFieldInfos& other) = default;
PltxFieldInfos::~PltxFieldInfos() = default;

PltxFieldInfos& PltxFieldInfos::operator=(const PltxFieldInfos& other)
{
    PltxArray<PltxFieldInfo>::operator=(other);
    return *this;
}

bool PltxFieldInfos::AddField(const PltxUnicodeString& name,
                              PltxFieldInfo::FieldType type,
                              int size,
                              int auxInt3,
                              unsigned char defineFlag,
                              unsigned char auxFlag2,
                              const PltxUnicodeString& defaultValue,
                              const PltxUnicodeString& indexName)
{
    PltxFieldInfo field;
    field.name = name;
    field.fieldType = type;
    field.size = size;
    field.auxInt3 = auxInt3;
    field.defineFlag = defineFlag;
    field.auxFlag2 = auxFlag2;
    field.SetDefaultValue(defaultValue);
    field.indexName = indexName;
    Add(field);
    return true;
}

bool PltxFieldInfos::AdjustFieldNames()
{
    bool changed = false;
    const uint32_t count = GetSize();
    for (uint32_t i = 0; i < count; ++i)
    {
        PltxFieldInfo& field = ElementAt(i);
        PltxUnicodeString name = field.name;
        bool fieldChanged = false;
        if (name.GetLength() > kMaxNameLength)
        {
            name = name.Left(kCutNameLength);
            fieldChanged = true;
        }
        // Earlier names are final by now, so comparing with them is enough.
        if (nameTaken(*this, i, name))
        {
            name = uniqueName(*this, i, name);
            fieldChanged = true;
        }
        if (fieldChanged)
            field.name = name;
        // Every field gets this rule, whether or not an earlier name changed.
        if (field.foreignName.GetLength() > kMaxForeignNameLength)
        {
            field.foreignName = name;
            fieldChanged = true;
        }
        changed = changed || fieldChanged;
    }
    return changed;
}

PltxUnicodeString PltxFieldInfos::GetSignField(PltxFieldInfo::FieldSign sign) const
{
    PltxUnicodeString names;
    for (const PltxFieldInfo& field : *this)
    {
        if (field.fieldSign == sign)
        {
            names += field.name;
            names += u',';
        }
    }
    names.TrimRight(u',');
    return names;
}

bool PltxFieldInfos::GetSignField(PltxUnicodeString& name, PltxFieldInfo::FieldSign sign) const
{
    for (const PltxFieldInfo& field : *this)
    {
        if (field.fieldSign == sign)
        {
            name = field.name;
            return true;
        }
    }
    return false;
}

} // namespace PLTX

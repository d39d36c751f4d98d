#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoElement/PltxFieldInfo.h>

namespace PLTX
{
/// The ordered list of a dataset's field descriptions, with the rules that keep field names
/// short and unique.
///
/// Construction, copy, assignment and destruction are those of the array (an empty list with
/// grow step 0; deep copies of every record), defined out of line so that the plug-in links
/// them from this library.
class PltxFieldInfos : public PltxArray<PltxFieldInfo>
{
public:
    PltxFieldInfos();
    PltxFieldInfos(const PltxFieldInfos& other);
    PltxFieldInfos& operator=(const PltxFieldInfos& other);
    ~PltxFieldInfos();

    /// Appends a field built from the arguments and the defaults of `PltxFieldInfo`; the name is
    /// neither checked nor adjusted. Always true.
    bool AddField(const PltxUnicodeString& name,
                  PltxFieldInfo::FieldType type,
                  int size,
                  int auxInt3,
                  unsigned char defineFlag,
                  unsigned char auxFlag2,
                  const PltxUnicodeString& defaultValue,
                  const PltxUnicodeString& indexName);

    /// Makes the field names fit 30 characters and unique without regard to case, in list order:
    /// a name longer than 30 is cut to 28; a name equal to an earlier one becomes its first 26
    /// characters plus "_" and the lowest free number (an existing numeric suffix "_n" is
    /// replaced and counting starts at n + 1). A foreign name longer than 28 characters is
    /// replaced by the field's name. True when any name or foreign name changed.
    bool AdjustFieldNames();

    /// The names of the fields whose sign is `sign`, in list order, joined by ","; empty when
    /// there is none.
    PltxUnicodeString GetSignField(PltxFieldInfo::FieldSign sign) const;
    /// Sets `name` to the name of the first field whose sign is `sign`; false, and `name`
    /// unchanged, when there is none.
    bool GetSignField(PltxUnicodeString& name, PltxFieldInfo::FieldSign sign) const;
};

} // namespace PLTX

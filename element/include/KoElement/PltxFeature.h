#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxCharset.h>
#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace PLTX
{
class PltxElement;
class PltxFieldInfos;

/// Base of a feature: a geometry with a record of attribute values described by field
/// definitions.
///
/// The library keeps the list of field definitions; concrete features store and read the values
/// themselves through the operations they implement.
class PltxFeature
{
public:
    /// The short form of a field description.
    ///
    /// The plug-in copies, assigns and destroys these records through the functions below, which
    /// are defined out of line and exported.
    class PltxFieldDefine
    {
    public:
        PltxFieldDefine();
        PltxFieldDefine(const PltxFieldDefine& other);
        /// Copies all four fields; returns the target.
        const PltxFieldDefine& operator=(const PltxFieldDefine& other);
        ~PltxFieldDefine();

        PltxUnicodeString name;
        /// A `PltxFieldInfo::FieldType` code.
        int32_t type = 0;
        int32_t size = 0;
        unsigned char flag = 0;
    };

    PltxFeature();
    /// Copies the field definitions with their grow step.
    PltxFeature(const PltxFeature& other);
    PltxFeature& operator=(const PltxFeature& other);
    virtual ~PltxFeature();

    /// The feature's identifier.
    virtual int64_t GetID() const = 0;
    virtual void SetID(int64_t id) = 0;
    /// The feature's geometry; null when it has none. The feature keeps ownership.
    virtual PltxElement* GetGeometry() const = 0;
    /// Gives the feature a geometry, which it takes over; false when it refuses it.
    virtual bool SetGeometry(PltxElement* geometry) = 0;
    /// Reads the value of field `index` as text; false when there is no such field.
    virtual bool GetFieldValue(int index, PltxUnicodeString& value) const = 0;
    /// Writes the value of field `index` from text; false when there is no such field or the
    /// text does not convert to the field's type.
    virtual bool SetFieldValue(int index, const PltxUnicodeString& value) = 0;
    /// As `GetFieldValue`, the field found by name (case ignored).
    virtual bool GetFieldValueByName(const PltxUnicodeString& fieldName,
                                     PltxUnicodeString& value) const = 0;
    /// As `SetFieldValue`, the field found by name (case ignored).
    virtual bool SetFieldValueByName(const PltxUnicodeString& fieldName,
                                     const PltxUnicodeString& value) = 0;

    /// Replaces the field definitions by one per field info, in order: name, type, size and
    /// definition flag are carried over; nothing else of the infos is.
    virtual void SetFieldInfos(const PltxFieldInfos& infos);
    /// The charset of the feature's text values: always `PLTXCharset::Default`.
    virtual PLTXCharset::Charset GetCharset() const;
    /// Kept for the interface; the charset is fixed, so this does nothing.
    virtual void SetCharset(PLTXCharset::Charset charset);

    /// One definition per field of the feature's record, in field order.
    PltxArray<PltxFieldDefine> fieldDefines;
};

} // namespace PLTX

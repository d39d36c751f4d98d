/*
 * A feature keeps a list of field definitions, each a name, type, size and flag taken from a field
 * info list. SetFieldInfos sizes the list to the infos and fills it by index, replacing any
 * earlier definitions. Copy construction and assignment carry only that list.
 */
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfos.h>

namespace PLTX
{
PltxFeature::PltxFieldDefine::PltxFieldDefine() = default;
PltxFeature::PltxFieldDefine::PltxFieldDefine(const PltxFieldDefine& other) = default;
PltxFeature::PltxFieldDefine::~PltxFieldDefine() = default;

const PltxFeature::PltxFieldDefine&
PltxFeature::PltxFieldDefine::operator=(const PltxFieldDefine& other)
{
    if (this != &other)
    {
        name = other.name;
        type = other.type;
        size = other.size;
        flag = other.flag;
    }
    return *this;
}

PltxFeature::PltxFeature() = default;
PltxFeature::PltxFeature(const PltxFeature& other) = default;
PltxFeature::~PltxFeature() = default;

PltxFeature& PltxFeature::operator=(const PltxFeature& other)
{
    fieldDefines = other.fieldDefines;
    return *this;
}

void PltxFeature::SetFieldInfos(const PltxFieldInfos& infos)
{
    const uint32_t count = infos.GetSize();
    // Sizing first lets each definition be placed by index; an empty info list leaves no
    // definitions.
    fieldDefines.SetSize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const PltxFieldInfo& info = infos.ElementAt(i);
        PltxFieldDefine define;
        define.name = info.name;
        define.type = info.fieldType;
        define.size = info.size;
        define.flag = info.defineFlag;
        fieldDefines.SetAt(i, define);
    }
}

PLTXCharset::Charset PltxFeature::GetCharset() const
{
    // Always Default; SetCharset ignores its argument, so a charset that is set is never read
    // back.
    return PLTXCharset::Default;
}

void PltxFeature::SetCharset(PLTXCharset::Charset) {}

} // namespace PLTX

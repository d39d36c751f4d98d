#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The configurations one scene opening waits for: one record per local configuration path,
/// kept in the order the scene's entries first asked for them, with the names of the
/// placeholders waiting for it and, for the download types that load every configuration in one
/// completion, the address it comes from.
///
/// A scene asks for thousands of them: the paths (in UTF-8) and the first names are kept in one
/// buffer each and found through an open-addressed table of their hashes, so that adding one
/// makes no allocation of its own and a look-up reads one slot and one record. Paths are compared
/// exactly (with regard to case). Not locked: the owner guards it.
class WaitingConfigues
{
public:
    /// Adds `name` to the placeholders waiting for the configuration at `path` (UTF-8), unless
    /// it is there already. When `pending`, the configuration also waits for the next completion
    /// of every configuration, from `url`; the address given last for a path stands.
    void Add(std::string_view path,
             const PLTX::PltxUnicodeString& name,
             bool pending,
             PLTX::PltxUnicodeString url);
    /// Puts the names waiting for the configuration at `path` (UTF-8) into `names`, in the
    /// order they came; false, with `names` untouched, when nothing waits for it.
    bool NamesOf(std::string_view path, std::vector<PLTX::PltxUnicodeString>& names) const;
    /// Whether any configuration is pending.
    bool AnyPending() const { return !m_urls.empty(); }
    /// The pending configurations: local path to address, in path order.
    std::map<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString> Pending() const;
    /// Forgets every configuration; the room stays for the next opening.
    void Clear();

private:
    /// Kept small, as there is one per layer: the texts stand in the buffers.
    struct Record
    {
        /// Where the path stands in `m_paths`, and its length.
        uint32_t pathOffset = 0;
        uint32_t pathLength = 0;
        /// Where the first name waiting stands in `m_names`, and its length.
        uint32_t nameOffset = 0;
        uint32_t nameLength = 0;
        /// The place of the address in `m_urls` plus one; 0 when the configuration is not
        /// pending.
        uint32_t url = 0;
        /// The place of the second name waiting in `m_moreNames` plus one; 0 when there is none
        /// (the usual case: only entries sharing a data set share a configuration).
        uint32_t moreNames = 0;
    };
    /// A further name waiting for a configuration, and the place of the next one plus one.
    struct MoreName
    {
        PLTX::PltxUnicodeString name;
        uint32_t next = 0;
    };
    /// A slot of the table: the upper half of the path's hash, and its record's place plus one;
    /// 0 when free.
    struct Slot
    {
        uint32_t hash = 0;
        uint32_t place = 0;
    };

    std::string_view PathOf(const Record& record) const
    {
        return std::string_view(m_paths).substr(record.pathOffset, record.pathLength);
    }
    std::u16string_view NameOf(const Record& record) const
    {
        return std::u16string_view(m_names).substr(record.nameOffset, record.nameLength);
    }
    /// The slot holding `path` (of hash `hash`), else the free slot where it would go.
    Slot& SlotOf(std::string_view path, uint64_t hash);
    const Slot& SlotOf(std::string_view path, uint64_t hash) const;
    /// Twice as many slots, the records placed again by their paths hashed anew.
    void Grow();
    /// Adds `name` to a record's names unless it is there.
    void AddName(Record& record, const PLTX::PltxUnicodeString& name);

    std::string m_paths;
    std::u16string m_names;
    std::vector<Record> m_records;
    std::vector<PLTX::PltxUnicodeString> m_urls;
    std::vector<MoreName> m_moreNames;
    /// A power of two long, at most half full.
    std::vector<Slot> m_slots;
};

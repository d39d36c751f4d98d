#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoToolkit/QZHash.h>
#include <KoToolkit/QZMutex.h>
#include <mutex>
#include <string>

namespace QZR
{
/// The engine's persistent settings store: one process-wide table of text keys to text values.
///
/// The table lives in an XML file, `$GAVRONA_REGISTRY_FILE` when that is set, else
/// "Gavrona/registry.xml" in `$XDG_CONFIG_HOME` (else "$HOME/.config"): a root element
/// "GavronaRegistry" holding one element "Value" per key, with the key in its attribute "key"
/// and the value as its text. The file is read on the first use of `Root` and is readable by its
/// user only. A mutex guards the table, as download threads reach it too.
class QZRegistry
{
public:
    /// The table of settings.
    using Table = QZHash<PLTX::PltxUnicodeString>;

    /// Access to the table that holds the store's lock for as long as it lives, so
    /// `QZRegistry::Root()->SetAt(key, value)` is one guarded call; keep the access in a local
    /// to make several calls under one lock.
    class RootAccess
    {
    public:
        Table* operator->() const { return m_table; }
        Table& operator*() const { return *m_table; }

    private:
        friend class QZRegistry;
        RootAccess(QZMutex& mutex, Table& table) : m_lock(mutex), m_table(&table) {}
        std::unique_lock<QZMutex> m_lock;
        Table* m_table;
    };

    /// The store's table, read from its file on first use, with the lock held.
    static RootAccess Root();
    /// Writes the table to the file (its folder is made when missing); the old file is replaced
    /// only by a whole new one. False, with a log record, when the file cannot be written.
    static bool Save();
    /// Forgets the table and reads the file again, taking the path from the environment anew.
    /// False, with a log record and an empty table, when the file exists but cannot be read; a
    /// missing file gives an empty table and true.
    static bool Reload();
    /// The path of the store's file; "" when no folder can be found for it.
    static std::string GetFilePath();
    /// Makes every `Save` fail (true) or work again (false); for tests.
    static void SetSaveFails(bool fail);
};

} // namespace QZR

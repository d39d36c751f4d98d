#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <map>
#include <mutex>

namespace QZR
{
/// The process's registry of models by name. The stand-in keeps, for each model, the size in
/// bytes of the model file it was made from. Thread-safe.
class QZModelManager
{
public:
    static QZModelManager& GetSingleton();
    /// True when a model of that name is registered.
    bool HasModel(const PLTX::PltxUnicodeString& name) const;
    /// Registers the model file at the path under the name; false (nothing registered) for an
    /// empty name or a missing or empty file.
    bool CreateManual(const PLTX::PltxUnicodeString& name, const PLTX::PltxUnicodeString& path);
    /// Forgets every model; for tests.
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::map<PLTX::PltxUnicodeString, uintmax_t> m_models;
};

} // namespace QZR

/*
 * Registers models by name under a mutex, keeping only each model file's size.
 */
#include <KoSymbol/QZModelManager.h>
#include <filesystem>

namespace QZR
{
QZModelManager& QZModelManager::GetSingleton()
{
    static QZModelManager manager;
    return manager;
}

bool QZModelManager::HasModel(const PLTX::PltxUnicodeString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_models.count(name) != 0;
}

bool QZModelManager::CreateManual(const PLTX::PltxUnicodeString& name,
                                  const PLTX::PltxUnicodeString& path)
{
    std::error_code error;
    // The error_code overload reports failure, such as a missing file, without throwing; the size
    // is taken before locking.
    const uintmax_t size = std::filesystem::file_size(path.ToStd(), error);
    if (name.IsEmpty() || error || size == 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Registering a name again overwrites its size.
    m_models[name] = size;
    return true;
}

void QZModelManager::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_models.clear();
}

} // namespace QZR

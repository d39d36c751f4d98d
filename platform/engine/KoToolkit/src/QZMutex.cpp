/*
 * Wraps a pthread mutex, recursive on request so the owning thread may lock it again; lock and
 * unlock check their results only by assert, which is compiled out under NDEBUG.
 */
#include <KoToolkit/QZMutex.h>
#include <cassert>

namespace QZR
{
QZMutex::QZMutex(bool recursive)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes,
                              recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_DEFAULT);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

QZMutex::~QZMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void QZMutex::lock()
{
    [[maybe_unused]] const int result = pthread_mutex_lock(&m_mutex);
    assert(result == 0);
}

void QZMutex::unlock()
{
    [[maybe_unused]] const int result = pthread_mutex_unlock(&m_mutex);
    assert(result == 0);
}

bool QZMutex::try_lock()
{
    // Returns at once, and any nonzero result, not only a busy mutex, counts as not locked.
    return pthread_mutex_trylock(&m_mutex) == 0;
}

} // namespace QZR

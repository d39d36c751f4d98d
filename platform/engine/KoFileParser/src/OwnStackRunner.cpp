#include "OwnStackRunner.h"

#include <pthread.h>

namespace QZR
{
namespace
{
struct Job
{
    const std::function<void()>* work;
    bool finished = false;
};

void* runWork(void* argument)
{
    auto* job = static_cast<Job*>(argument);
    // Nothing may leave the thread's start routine.
    try
    {
        (*job->work)();
        job->finished = true;
    }
    catch (...)
    {
    }
    return nullptr;
}
} // namespace

bool OwnStackRunner::Run(std::size_t stackBytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return false;
    Job job{&work};
    pthread_t thread;
    const bool started = ::pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         ::pthread_create(&thread, &attributes, &runWork, &job) == 0;
    ::pthread_attr_destroy(&attributes);
    if (started)
        ::pthread_join(thread, nullptr);
    return started && job.finished;
}

} // namespace QZR

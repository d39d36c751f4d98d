#include "OwnStackRunner.h"

#include <KoBase/QZSanitizers.h>
#include <memory>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#if QZ_ASAN
#include <sanitizer/common_interface_defs.h>
#endif
#if QZ_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace QZR
{
namespace
{
// Nothing may leave the work: an exception ends it as a failure.
bool runGuarded(const std::function<void()>& work)
{
    try
    {
        work();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

/// A thread's large stack: mapped on first use, with an unmapped page below it so that running
/// off its end stops the process instead of writing over other memory.
class Stack
{
public:
    explicit Stack(std::size_t bytes)
    {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        m_guardBytes = page;
        m_bytes = (bytes + page - 1) / page * page;
        void* mapped = ::mmap(nullptr,
                              m_guardBytes + m_bytes,
                              PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                              -1,
                              0);
        if (mapped == MAP_FAILED)
            return;
        if (::mprotect(mapped, m_guardBytes, PROT_NONE) != 0)
        {
            ::munmap(mapped, m_guardBytes + m_bytes);
            return;
        }
        m_mapped = static_cast<char*>(mapped);
    }

    ~Stack()
    {
        if (m_mapped)
            ::munmap(m_mapped, m_guardBytes + m_bytes);
    }

    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    bool Mapped() const { return m_mapped != nullptr; }
    void* Bottom() const { return m_mapped + m_guardBytes; }
    std::size_t Bytes() const { return m_bytes; }

private:
    char* m_mapped = nullptr;
    std::size_t m_guardBytes = 0;
    std::size_t m_bytes = 0;
};

/// One call's switch to the large stack and back.
struct Switch
{
    const std::function<void()>* work = nullptr;
    bool succeeded = false;
    ucontext_t caller{};
    ucontext_t callee{};
#if QZ_ASAN
    const void* callerBottom = nullptr;
    std::size_t callerBytes = 0;
#endif
#if QZ_TSAN
    void* callerFiber = nullptr;
#endif
};

/// The calling thread's large stack, kept between its calls.
thread_local std::unique_ptr<Stack> t_stack;
/// The call running on the thread's large stack; null while none does.
thread_local Switch* t_switch = nullptr;

// The first function on the large stack: runs the work and switches back to the caller, never to
// return here.
void runOnStack()
{
    Switch& current = *t_switch;
#if QZ_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &current.callerBottom, &current.callerBytes);
#endif
    current.succeeded = runGuarded(*current.work);
#if QZ_ASAN
    // Nothing comes back to this stack: the sanitizer lets go of what it kept for it.
    __sanitizer_start_switch_fiber(nullptr, current.callerBottom, current.callerBytes);
#endif
#if QZ_TSAN
    __tsan_switch_to_fiber(current.callerFiber, 0);
#endif
    ::setcontext(&current.caller);
}

Stack* stackOfThread(std::size_t bytes)
{
    if (!t_stack || t_stack->Bytes() < bytes)
    {
        t_stack.reset();
        auto stack = std::make_unique<Stack>(bytes);
        if (!stack->Mapped())
            return nullptr;
        t_stack = std::move(stack);
    }
    return t_stack.get();
}
} // namespace

bool OwnStackRunner::Run(std::size_t stackBytes, const std::function<void()>& work)
{
    if (t_switch)
        return runGuarded(work);
    Stack* stack = stackOfThread(stackBytes);
    if (!stack)
        return false;
    Switch current;
    current.work = &work;
    if (::getcontext(&current.callee) != 0)
        return false;
    current.callee.uc_stack.ss_sp = stack->Bottom();
    current.callee.uc_stack.ss_size = stack->Bytes();
    current.callee.uc_link = nullptr;
    ::makecontext(&current.callee, &runOnStack, 0);
    t_switch = &current;
#if QZ_TSAN
    current.callerFiber = __tsan_get_current_fiber();
    void* fiber = __tsan_create_fiber(0);
    __tsan_switch_to_fiber(fiber, 0);
#endif
#if QZ_ASAN
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, stack->Bottom(), stack->Bytes());
#endif
    const bool switched = ::swapcontext(&current.caller, &current.callee) == 0;
#if QZ_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
#if QZ_TSAN
    if (!switched)
        __tsan_switch_to_fiber(current.callerFiber, 0);
    __tsan_destroy_fiber(fiber);
#endif
    t_switch = nullptr;
    return switched && current.succeeded;
}

} // namespace QZR

#include <KoBase/QZSanitizers.h>
#include <KoTheme3DBase/QZBlockSpares.h>
#include <mutex>
#include <new>
#include <vector>

namespace QZR
{
namespace
{
// A build with AddressSanitizer keeps none, so that a read of a dropped entry is still caught.
constexpr std::size_t kKeptBlocks =
    QZ_ASAN ? 0 : (std::size_t{4} << 20) / QZBlockSpares::kBlockBytes;

struct Kept
{
    std::mutex mutex;
    std::vector<void*> blocks;
};

Kept& kept()
{
    static Kept* blocks = new Kept(); // outlives every static map
    return *blocks;
}
} // namespace

void* QZBlockSpares::Take()
{
    if (kKeptBlocks != 0)
    {
        Kept& spares = kept();
        std::lock_guard<std::mutex> lock(spares.mutex);
        if (!spares.blocks.empty())
        {
            void* block = spares.blocks.back();
            spares.blocks.pop_back();
            return block;
        }
    }
    return ::operator new(kBlockBytes);
}

void QZBlockSpares::Give(void* block) noexcept
{
    if (!block)
        return;
    if (kKeptBlocks != 0)
    {
        Kept& spares = kept();
        std::lock_guard<std::mutex> lock(spares.mutex);
        if (spares.blocks.capacity() == 0)
        {
            // Room for every kept block at once, so that keeping one never allocates.
            try
            {
                spares.blocks.reserve(kKeptBlocks);
            }
            catch (const std::bad_alloc&)
            {
            }
        }
        if (spares.blocks.size() < spares.blocks.capacity() && spares.blocks.size() < kKeptBlocks)
        {
            spares.blocks.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

} // namespace QZR

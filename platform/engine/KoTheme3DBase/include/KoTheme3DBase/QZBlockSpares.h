#pragma once

#include <cstddef>

namespace QZR
{
/// Memory blocks of one size kept between the maps that fill them (QZEntryBlocks): the blocks of
/// a map that goes are kept, up to 4 MB in all, for the next map to fill, so that a map dropped
/// and made again neither hands its memory back to the system to fault it in again page by page
/// nor takes each block from the heap anew. Safe from any thread. A build with AddressSanitizer
/// keeps none, so that a read of a dropped entry is still caught.
class QZBlockSpares
{
public:
    /// Size of every block in bytes: small enough that no block counts as a large one to the
    /// heap.
    static constexpr std::size_t kBlockBytes = 16384;

    /// A block of kBlockBytes, a kept one when there is one; throws std::bad_alloc when memory
    /// runs out.
    static void* Take();
    /// Keeps a block that Take gave for a later Take, or frees it when enough are kept.
    static void Give(void* block) noexcept;
};

} // namespace QZR

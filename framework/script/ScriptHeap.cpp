/*
 * Serves as Lua's allocator, with Allocate as the entry point and the heap itself as the user
 * data. Blocks carry no header: Lua reports the old size on every free and resize, and that size
 * alone decides where a block belongs. Small blocks come from per-class free lists or are cut from
 * the current chunk, larger ones from malloc. Nothing here locks, so one heap must not be used
 * from two threads at once.
 */
#include "framework/script/ScriptHeap.h"

#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace wf {

// Frees the chunks only. Large blocks are returned one by one through Free, so the Lua state has
// to be closed before its heap goes.
ScriptHeap::~ScriptHeap()
{
    for (void* chunk : chunks)
        std::free(chunk);
}

void* ScriptHeap::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* heap = static_cast<ScriptHeap*>(ud);
    // Without a block, oldSize is the kind of object Lua makes, not a size.
    if (!block)
        return newSize == 0 ? nullptr : heap->New(newSize);
    if (newSize == 0) {
        heap->Free(block, oldSize);
        return nullptr;
    }
    return heap->Resize(block, oldSize, newSize);
}

void* ScriptHeap::New(std::size_t size)
{
    void* block = size <= kLargestSmall ? AllocateSmall(size) : std::malloc(size);
    if (block)
        bytesInUse += size;
    return block;
}

void ScriptHeap::Free(void* block, std::size_t size)
{
    bytesInUse -= size;
    // Has to be the same test as in New, or a block would go back to the wrong allocator.
    if (size <= kLargestSmall)
        FreeSmall(block, size);
    else
        std::free(block);
}

void* ScriptHeap::Resize(void* block, std::size_t oldSize, std::size_t newSize)
{
    if (oldSize > kLargestSmall && newSize > kLargestSmall) {
        void* moved = std::realloc(block, newSize);
        // A failed realloc leaves the old block valid, so the count stays as it was.
        if (moved)
            bytesInUse = bytesInUse - oldSize + newSize;
        return moved;
    }
    if (oldSize <= kLargestSmall && newSize <= kLargestSmall && ClassOf(oldSize) == ClassOf(newSize)) {
        // Poisoning marks the memory without changing its contents. Only the first newSize bytes
        // are opened again, so AddressSanitizer reports access to the slack behind them.
        ASAN_POISON_MEMORY_REGION(block, ClassSize(ClassOf(oldSize)));
        ASAN_UNPOISON_MEMORY_REGION(block, newSize);
        bytesInUse = bytesInUse - oldSize + newSize;
        return block;
    }
    void* moved = New(newSize);
    if (!moved) {
        // Lua counts on shrinking never failing: the block serves as a
        // smaller one, and is later freed into the smaller class.
        if (newSize < oldSize) {
            bytesInUse = bytesInUse - oldSize + newSize;
            return block;
        }
        return nullptr;
    }
    // Copies the smaller of the two sizes: 24 bytes both for 24 to 40 and for 40 to 24. New has
    // added newSize and Free takes off oldSize, which keeps bytesInUse exact.
    std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
    Free(block, oldSize);
    return moved;
}

void* ScriptHeap::AllocateSmall(std::size_t size)
{
    std::size_t sizeClass = ClassOf(size);
    void* block = Pop(sizeClass);
    if (!block) {
        std::size_t rounded = ClassSize(sizeClass);
        if (std::size_t(bumpEnd - bumpNext) < rounded) {
            char* chunk = static_cast<char*>(std::malloc(kChunkSize));
            if (!chunk)
                return nullptr;
            try {
                // Recorded before any block is cut from it, so the destructor can free every chunk
                // in use.
                chunks.push_back(chunk);
            } catch (const std::bad_alloc&) {
                // Lua's C code must not see an exception.
                std::free(chunk);
                return nullptr;
            }
            ASAN_POISON_MEMORY_REGION(chunk, kChunkSize);
            // The rest of the old chunk is kept as a free block.
            if (bumpNext != bumpEnd)
                Push(ClassOf(std::size_t(bumpEnd - bumpNext)), bumpNext);
            bumpNext = chunk;
            bumpEnd = chunk + kChunkSize;
        }
        block = bumpNext;
        bumpNext += rounded;
    }
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void ScriptHeap::FreeSmall(void* block, std::size_t size)
{
    ASAN_POISON_MEMORY_REGION(block, ClassSize(ClassOf(size)));
    Push(ClassOf(size), block);
}

void ScriptHeap::Push(std::size_t sizeClass, void* block)
{
    // The list link is stored inside the free block itself, so the block is opened just for that
    // write and then closed again to catch stray use.
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeLists[sizeClass];
    ASAN_POISON_MEMORY_REGION(block, sizeof(FreeBlock));
    freeLists[sizeClass] = free;
}

void* ScriptHeap::Pop(std::size_t sizeClass)
{
    FreeBlock* block = freeLists[sizeClass];
    if (!block)
        return nullptr;
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
    freeLists[sizeClass] = block->next;
    // The block leaves still poisoned; AllocateSmall opens just the bytes asked for.
    ASAN_POISON_MEMORY_REGION(block, sizeof(FreeBlock));
    return block;
}

} // namespace wf

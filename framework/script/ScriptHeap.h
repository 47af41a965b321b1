#pragma once

#include <cstddef>
#include <vector>

namespace wf {

// The memory of the Lua state, apart from the engine's own heap: small
// blocks come from free lists per size class or are carved out of large
// chunks, so
// a scene's Lua values lie close together (the per-frame collection and the
// script's loops walk them) instead of between the engine's objects. Larger
// blocks go to malloc. Not thread-safe: the state is used by one thread.
// A freed small block is kept for its own class until the heap is
// destroyed (splitting them for smaller classes scattered the values the
// collection walks), which must come after the state is closed.
class ScriptHeap {
public:
    ScriptHeap() = default;
    ~ScriptHeap();
    ScriptHeap(const ScriptHeap&) = delete;
    ScriptHeap& operator=(const ScriptHeap&) = delete;

    // Lua's allocator function (lua_Alloc) with a ScriptHeap as ud.
    static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);

    // Bytes of the blocks handed out and not freed.
    std::size_t GetBytesInUse() const { return bytesInUse; }

private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestSmall = 2048;
    static constexpr std::size_t kClasses = kLargestSmall / kGranule;
    static constexpr std::size_t kChunkSize = 256 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };

    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    // The bytes every block of the class spans.
    static std::size_t ClassSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }
    void* AllocateSmall(std::size_t size);
    void FreeSmall(void* block, std::size_t size);
    void Push(std::size_t sizeClass, void* block);
    void* Pop(std::size_t sizeClass);
    void* New(std::size_t size);
    void Free(void* block, std::size_t size);
    void* Resize(void* block, std::size_t oldSize, std::size_t newSize);

    FreeBlock* freeLists[kClasses] = {};
    char* bumpNext = nullptr;
    char* bumpEnd = nullptr;
    std::vector<void*> chunks;
    std::size_t bytesInUse = 0;
};

} // namespace wf

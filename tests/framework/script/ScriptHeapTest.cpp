// The Lua state's own heap: blocks keep their bytes through every resize,
// freed blocks are reused by their class, and a closed state leaves
// nothing in use. The sanitizer build checks each block's exact bounds.
#include "framework/script/ScriptHeap.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using wf::ScriptHeap;

// Follows Lua's allocator convention: a null block asks for new memory, and a new size of 0 frees
// the block and yields null.
void* Call(ScriptHeap& heap, void* block, std::size_t oldSize, std::size_t newSize)
{
    return ScriptHeap::Allocate(&heap, block, oldSize, newSize);
}

// Byte i gets seed + i modulo 256, so with seed 7 byte 248 is 255 and byte 249 is 0. Holds checks
// the same sequence.
void Fill(void* block, std::size_t size, unsigned char seed)
{
    auto* bytes = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i);
}

bool Holds(const void* block, std::size_t size, unsigned char seed)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(seed + i))
            return false;
    return true;
}

TEST(ScriptHeapTest, ResizesKeepTheBytesBothBlocksHold)
{
    struct Case {
        std::size_t from, to;
    };
    // Within a class, across classes, between small and large, both ways.
    const Case cases[] = { { 1, 15 }, { 16, 17 }, { 40, 640 }, { 640, 40 }, { 2048, 2049 }, { 3000, 100 },
        { 100, 5000 }, { 5000, 9000 }, { 9000, 4000 }, { 33, 33 } };
    ScriptHeap heap;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // For a new block Lua passes the kind of object where the old size would be. The heap must
        // not count that value as bytes, which the usage checks below would show.
        void* block = Call(heap, nullptr, LUA_TTABLE, c.from);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % 8);
        Fill(block, c.from, 7);
        void* resized = Call(heap, block, c.from, c.to);
        ASSERT_NE(nullptr, resized);
        // Only the common part is defined after a resize: 40 bytes for 40 to 640 as well as for
        // 640 to 40.
        EXPECT_TRUE(Holds(resized, std::min(c.from, c.to), 7));
        // Writes to the full new size with another seed, so a block that is too short is touched
        // at its end.
        Fill(resized, c.to, 9);
        // Usage counts the bytes asked for, not a rounded class size: after 1 to 15 it reads 15.
        EXPECT_EQ(c.to, heap.GetBytesInUse());
        EXPECT_EQ(nullptr, Call(heap, resized, c.to, 0));
        EXPECT_EQ(0u, heap.GetBytesInUse());
    }
    EXPECT_EQ(nullptr, Call(heap, nullptr, LUA_TSTRING, 0));
}

TEST(ScriptHeapTest, FreedBlocksServeTheirOwnClassAgain)
{
    ScriptHeap heap;
    void* first = Call(heap, nullptr, 0, 320);
    // Stays allocated until the end, so the class still has a live block while the first one is
    // freed and handed out again.
    void* fence = Call(heap, nullptr, 0, 320);
    Call(heap, first, 320, 0);
    // A smaller class does not take it; the same class does.
    void* small = Call(heap, nullptr, 0, 112);
    EXPECT_NE(first, small);
    // 310 bytes fall in the same class as 320, so the freed block comes back. It is later freed
    // with 310, the size of the latest request.
    void* again = Call(heap, nullptr, 0, 310);
    EXPECT_EQ(first, again);
    Fill(again, 310, 1);
    Fill(small, 112, 2);
    EXPECT_TRUE(Holds(again, 310, 1));
    Call(heap, again, 310, 0);
    Call(heap, small, 112, 0);
    Call(heap, fence, 320, 0);
    EXPECT_EQ(0u, heap.GetBytesInUse());
}

TEST(ScriptHeapTest, AClosedStateLeavesNothingInUse)
{
    // Declared before the state and used until lua_close, because the state keeps the heap's
    // address for its allocations.
    ScriptHeap heap;
    lua_State* L = lua_newstate(&ScriptHeap::Allocate, &heap);
    ASSERT_NE(nullptr, L);
    luaL_openlibs(L);
    // Tables growing past the small blocks, strings, closures and garbage.
    const char* chunk = "local keep = {}\n"
                        "for i = 1, 20000 do\n"
                        "  local t = { x = i, y = i * 2, name = 'n' .. i }\n"
                        "  t.extra = function() return t.x end\n"
                        "  if i % 3 == 0 then keep[#keep + 1] = t end\n"
                        "end\n"
                        "collectgarbage('collect')\n"
                        "local s = string.rep('ab', 100000)\n"
                        "assert(#keep == 6666 and keep[10].extra() == 30 and #s == 200000)\n"
                        "keep = nil collectgarbage('collect')";
    // Every third table is kept: 20000 / 3 gives 6666. The tenth was made at i = 30, so its
    // closure returns 30, and 100000 repeats of two letters give 200000.
    ASSERT_EQ(LUA_OK, luaL_dostring(L, chunk)) << lua_tostring(L, -1);
    // The chunk dropped its tables, but the open state and its libraries still hold memory.
    EXPECT_GT(heap.GetBytesInUse(), 0u);
    lua_close(L);
    EXPECT_EQ(0u, heap.GetBytesInUse());
}

} // namespace

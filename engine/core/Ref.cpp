/*
 * Hands each live object a slot index and a generation, the pair by which a handle is later
 * matched. Register takes a freed slot if there is one and otherwise grows the table; Unregister
 * empties the slot and puts it on the free list.
 */
#include "engine/core/Ref.h"

namespace engine::detail {

namespace {
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
size_t g_live = 0;
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is never used: index 0 means "none"
    return slots;
}

uint32_t ObjectTable::Register(EngineObject* obj, uint32_t* generationOut) {
    PENROAD_ASSERT(MainThread::IsMainThread(), "an object is made off the main thread");
    auto& s = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        // Growing may move the whole table, so slots are reached by index and no Slot reference
        // may be kept across this call.
        s.push_back({});
    }
    s[index].ptr = obj;
    *generationOut = s[index].generation;
    ++g_live;
    return index;
}

void ObjectTable::Unregister(uint32_t index) {
    auto& s = Slots();
    if (index == 0 || index >= s.size()) return;
    PENROAD_ASSERT(MainThread::IsMainThread(), "an object is destroyed off the main thread");
    PENROAD_ASSERT(s[index].ptr != nullptr, "an object leaves the handle table twice");
    s[index].ptr = nullptr;
    // A new generation makes every old handle to this slot read as none.
    if (++s[index].generation == 0) s[index].generation = 1;
    // The index may be reused by the very next Register. If slot 5 was at generation 1, its next
    // object gets (5, 2), and a handle with (5, 1) no longer matches.
    FreeList().push_back(index);
    --g_live;
}

size_t ObjectTable::LiveCount() {
    return g_live;
}

}  // namespace engine::detail

// The event registry: ids in implicit search-tree order with their
// definitions, computed from the event table when the program is compiled.
#include "events/EventRegistry.h"

#include <algorithm>
#include <array>
#include "core/Korb.hpp"
#include "events/EventSysBTree.h"
#include "events/generated/EventClasses.h"

namespace EventSys {

namespace {

// Expands the event table into pairs of id and definition, sorts them by id and lays them out as
// an implicit binary search tree, all during compilation. The tree is then split into two parallel
// arrays, one of ids and one of definitions. LookupEvent searches the ids and uses the position it
// gets to index the definitions, so both arrays must keep the same order. A table whose row count
// differs from kNumEventDefs, or in which an id repeats, does not compile.
struct Entry {
    unsigned int id;
    const EventDef* def;
};

constexpr Entry kTableOrder[] = {
#define EVENT(Name, Props, Action, ...) {Name::kEventID, &Name::EventDefinition},
#define EVENT0(Name, Props, Action) {Name::kEventID, &Name::EventDefinition},
#include "events/generated/EventTable.def"
#undef EVENT
#undef EVENT0
};
static_assert(std::size(kTableOrder) == kNumEventDefs);

// Fills tree positions by an in-order walk with the ids in ascending order.
constexpr void FillInOrder(std::array<Entry, kNumEventDefs>& tree, const std::array<Entry, kNumEventDefs>& sorted,
                           unsigned int node, unsigned int& next)
{
    // The children of node n are 2n+1 and 2n+2, so an index past the end is a missing child and
    // ends the recursion. With 3 entries, node 1 takes the smallest id, node 0 the middle one and
    // node 2 the largest.
    if (node >= kNumEventDefs)
        return;
    FillInOrder(tree, sorted, 2 * node + 1, next);
    // The counter is shared by the whole recursion, so the left subtree has used up the smaller
    // ids before this node takes its own.
    tree[node] = sorted[next++];
    FillInOrder(tree, sorted, 2 * node + 2, next);
}

constexpr std::array<Entry, kNumEventDefs> MakeTree()
{
    std::array<Entry, kNumEventDefs> sorted{};
    for (unsigned int i = 0; i < kNumEventDefs; ++i)
        sorted[i] = kTableOrder[i];
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    std::array<Entry, kNumEventDefs> tree{};
    unsigned int next = 0;
    FillInOrder(tree, sorted, 0, next);
    return tree;
}

constexpr std::array<Entry, kNumEventDefs> kTree = MakeTree();

constexpr bool IdsDistinctAndNonZero()
{
    for (unsigned int i = 0; i < kNumEventDefs; ++i)
        for (unsigned int j = i + 1; j < kNumEventDefs; ++j)
            if (kTableOrder[i].id == kTableOrder[j].id || kTableOrder[i].id == 0)
                return false;
    return true;
}
static_assert(IdsDistinctAndNonZero());

template <std::size_t... I>
constexpr std::array<unsigned int, kNumEventDefs> Keys(std::index_sequence<I...>)
{
    return {kTree[I].id...};
}

}  // namespace

// Lists the tree entry by entry because a built-in array cannot be initialised from a std::array.
// Thirteen blocks of 16 and one of 4 give 212 entries; if kNumEventDefs grows, this list must grow
// with it, or the last slots stay zero.
#define EV_TREE_ENTRIES(field) \
    EV_TREE_16(field, 0), EV_TREE_16(field, 16), EV_TREE_16(field, 32), EV_TREE_16(field, 48), \
    EV_TREE_16(field, 64), EV_TREE_16(field, 80), EV_TREE_16(field, 96), EV_TREE_16(field, 112), \
    EV_TREE_16(field, 128), EV_TREE_16(field, 144), EV_TREE_16(field, 160), EV_TREE_16(field, 176), \
    EV_TREE_16(field, 192), EV_TREE_4(field, 208)
#define EV_TREE_4(field, i) kTree[i].field, kTree[i + 1].field, kTree[i + 2].field, kTree[i + 3].field
#define EV_TREE_16(field, i) EV_TREE_4(field, i), EV_TREE_4(field, i + 4), EV_TREE_4(field, i + 8), EV_TREE_4(field, i + 12)

const unsigned int gEventKeyOrderTable[kNumEventDefs] = {EV_TREE_ENTRIES(id)};
const EventDef* const gEventDefs[kNumEventDefs] = {EV_TREE_ENTRIES(def)};

namespace Registry {

const EventDef* LookupEvent(Hash32 id)
{
    if (id.Value == 0)
        bAssertFailMsg("Invalid tag in resolving event", "EventDefs", 665);
    // A position of kNumEventDefs or more means the id was not found.
    const unsigned int i = BTree::Search(kNumEventDefs, gEventKeyOrderTable, id.Value);
    return i < kNumEventDefs ? gEventDefs[i] : nullptr;
}

}  // namespace Registry
}  // namespace EventSys

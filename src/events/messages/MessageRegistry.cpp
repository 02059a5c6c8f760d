// The message registry, built at compile time from the message catalogue table.
#include "events/messages/MessageRegistry.h"

#include <algorithm>

#include "core/Korb.hpp"
#include "events/EventSysBTree.h"
#include "events/EventSysHash.h"
#include "events/messages/Messages.h"

namespace Dudaza {
namespace Registry {

namespace {

// Keys of the tables are compile-time constants.
using EventSys::ConstHash32;
// Pins the hash function to known results: a change to it stops the build here instead of silently
// altering the field-name hashes in the definitions.
static_assert(ConstHash32("default") == 0xeec2271a);
static_assert(ConstHash32("fLicenced") == 0x76f20e96);

// Derives the size from the type code alone: 1 for a bool, 12 for a Vector3 and 4 for the rest.
// Pointers and text count as 4, so this relies on 32-bit pointers. ForEachFieldOffset computes
// field offsets from these sizes, so a new type of another size needs its own case.
constexpr unsigned short FieldSize(unsigned int type) { return type == kFieldType_Bool ? 1 : type == kFieldType_Vector3 ? 12 : 4; }
#define DUDAZA_FIELDDEF(t, n) {DUDAZA_CODE(t), ConstHash32(#n), 0, FieldSize(DUDAZA_CODE(t))}

// Per message: the kind checked against the class name, the declared fields and the definition.
#define DUDAZA_CHECK(C, k) static_assert(ConstHash32(#C) == (k), "the kind of " #C " is the hash of its name");
// For a NODATA row the field array is dropped. The row still passes the name kFields_C on, but
// DUDAZA_DEF_NODATA ignores that argument, so the undeclared name never reaches the compiler.
#define DUDAZA_IF_DATA(...) __VA_ARGS__
#define DUDAZA_IF_NODATA(...)
// The size excludes 8 bytes because the fields start at 16 in the message but at 8 in its static
// data: a 32-byte message has 24 bytes of static data.
#define DUDAZA_DEF_DATA(C, fields, count) \
    constexpr MessageDef kDef_##C = {C::kKind, #C, kMessageHasConstruct | kMessageScriptable, &C::Deliver, count, fields, sizeof(C) - 8};
// Declared fields are left out even if the row lists some, and Construct is null, so a caller must
// test it or the kMessageHasConstruct bit before calling.
#define DUDAZA_DEF_NODATA(C, fields, count) constexpr MessageDef kDef_##C = {C::kKind, #C, 0, nullptr, 0, nullptr, 0};

// A DATA row without fields still has its Deliver, but takes a null field list, since an array
// cannot have zero elements.
#define DUDAZA_MESSAGE0(C, k, d) DUDAZA_CHECK(C, k) DUDAZA_DEF_##d(C, nullptr, 0)
#define DUDAZA_MESSAGE1(C, k, d, t1, n1) \
    DUDAZA_CHECK(C, k) DUDAZA_IF_##d(constexpr FieldDef kFields_##C[] = {DUDAZA_FIELDDEF(t1, n1)};) DUDAZA_DEF_##d(C, kFields_##C, 1)
// The number passed last becomes PublicFieldCount and must equal the length of the array built in
// the same row.
#define DUDAZA_MESSAGE2(C, k, d, t1, n1, t2, n2)                                                   \
    DUDAZA_CHECK(C, k) DUDAZA_IF_##d(constexpr FieldDef kFields_##C[] = {DUDAZA_FIELDDEF(t1, n1), DUDAZA_FIELDDEF(t2, n2)};) \
    DUDAZA_DEF_##d(C, kFields_##C, 2)
#define DUDAZA_MESSAGE3(C, k, d, t1, n1, t2, n2, t3, n3)                                         \
    DUDAZA_CHECK(C, k) DUDAZA_IF_##d(constexpr FieldDef kFields_##C[] = {DUDAZA_FIELDDEF(t1, n1), DUDAZA_FIELDDEF(t2, n2), \
                                                            DUDAZA_FIELDDEF(t3, n3)};)             \
    DUDAZA_DEF_##d(C, kFields_##C, 3)
#define DUDAZA_MESSAGE4(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4)                                 \
    DUDAZA_CHECK(C, k) DUDAZA_IF_##d(constexpr FieldDef kFields_##C[] = {DUDAZA_FIELDDEF(t1, n1), DUDAZA_FIELDDEF(t2, n2), \
                                                            DUDAZA_FIELDDEF(t3, n3), DUDAZA_FIELDDEF(t4, n4)};) \
    DUDAZA_DEF_##d(C, kFields_##C, 4)
#define DUDAZA_MESSAGE5(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4, t5, n5)                         \
    DUDAZA_CHECK(C, k) DUDAZA_IF_##d(constexpr FieldDef kFields_##C[] = {DUDAZA_FIELDDEF(t1, n1), DUDAZA_FIELDDEF(t2, n2), \
                                                            DUDAZA_FIELDDEF(t3, n3), DUDAZA_FIELDDEF(t4, n4), \
                                                            DUDAZA_FIELDDEF(t5, n5)};)             \
    DUDAZA_DEF_##d(C, kFields_##C, 5)
#include "events/messages/MessageTable.def"
#include "events/messages/MessageTableEnd.h"

// Every definition, in table order.
#define DUDAZA_MESSAGE0(C, ...) &kDef_##C,
// Only the class name matters in this expansion; the variadic tail takes up the rest of the row,
// whatever its length.
#define DUDAZA_MESSAGE1(C, ...) &kDef_##C,
#define DUDAZA_MESSAGE2(C, ...) &kDef_##C,
#define DUDAZA_MESSAGE3(C, ...) &kDef_##C,
#define DUDAZA_MESSAGE4(C, ...) &kDef_##C,
#define DUDAZA_MESSAGE5(C, ...) &kDef_##C,
constexpr const MessageDef* kTableOrder[] = {
#include "events/messages/MessageTable.def"
};
#include "events/messages/MessageTableEnd.h"
// kNumMessages sizes each array below, so adding or removing a table row means changing it too.
static_assert(std::size(kTableOrder) == kNumMessages, "the catalogue holds 120 messages");

// The definitions sorted by kind and laid out as a breadth-first search tree:
// an in-order walk of the implicit tree visits the kinds in ascending order.
constexpr void PlaceInOrder(const std::array<const MessageDef*, kNumMessages>& sorted,
                            std::array<const MessageDef*, kNumMessages>& tree, unsigned int node, unsigned int& next)
{
    // The children of node n are 2n+1 and 2n+2, and an index past the end is a missing child. With
    // 120 messages the leftmost path is 0, 1, 3, 7, 15, 31, 63, so the smallest kind lands at
    // position 63.
    if (node >= kNumMessages) return;
    PlaceInOrder(sorted, tree, 2 * node + 1, next);
    // `next` is passed by reference through the whole walk, so the left subtree has taken the
    // smaller kinds before this node takes its own.
    tree[node] = sorted[next++];
    PlaceInOrder(sorted, tree, 2 * node + 2, next);
}

constexpr std::array<const MessageDef*, kNumMessages> BuildTree()
{
    std::array<const MessageDef*, kNumMessages> sorted{};
    std::copy(std::begin(kTableOrder), std::end(kTableOrder), sorted.begin());
    // PlaceInOrder only yields a search tree from ascending input. Equal kinds would be placed
    // without complaint, which is why uniqueness is checked separately.
    std::sort(sorted.begin(), sorted.end(), [](const MessageDef* a, const MessageDef* b) { return a->Kind < b->Kind; });
    std::array<const MessageDef*, kNumMessages> tree{};
    unsigned int next = 0;
    PlaceInOrder(sorted, tree, 0, next);
    return tree;
}

constexpr bool KindsAreUnique(const std::array<const MessageDef*, kNumMessages>& tree)
{
    // Tree order does not put equal kinds side by side, so a copy is sorted first and neighbours
    // are compared: 7, 3, 7 becomes 3, 7, 7 and the pair is found.
    std::array<unsigned int, kNumMessages> kinds{};
    for (unsigned int i = 0; i < kNumMessages; ++i) kinds[i] = tree[i]->Kind;
    std::sort(kinds.begin(), kinds.end());
    return std::adjacent_find(kinds.begin(), kinds.end()) == kinds.end();
}

constexpr std::array<unsigned int, kNumMessages> BuildKeys(const std::array<const MessageDef*, kNumMessages>& tree)
{
    std::array<unsigned int, kNumMessages> keys{};
    // Copies by index from the finished tree, so position i means the same message among the keys
    // and among the definitions.
    for (unsigned int i = 0; i < kNumMessages; ++i) keys[i] = tree[i]->Kind;
    return keys;
}

constexpr std::array<const MessageDef*, kNumMessages> kTree = BuildTree();
// With two equal kinds a lookup could return only one of the messages, so the build stops instead.
static_assert(KindsAreUnique(kTree), "every message has its own kind");

}  // namespace

// With constinit both tables are filled before any dynamic initialisation runs, so a lookup from
// another file's static constructor already finds them complete.
constinit const std::array<const MessageDef*, kNumMessages> gMessageDefs = kTree;
constinit const std::array<unsigned int, kNumMessages> gMessageKeyOrderTable = BuildKeys(kTree);

const MessageDef* LookupMessage(EventSys::Hash32 kind)
{
    bAssertMsg(kind.Value != 0, "Invalid tag in resolving message");
    // The search needs only the keys; its position then selects the definition. A position of
    // kNumMessages or more means the kind is unknown and gives null.
    const unsigned int i = EventSys::BTree::Search(kNumMessages, gMessageKeyOrderTable.data(), kind.Value);
    return i < kNumMessages ? gMessageDefs[i] : nullptr;
}

}  // namespace Registry
}  // namespace Dudaza

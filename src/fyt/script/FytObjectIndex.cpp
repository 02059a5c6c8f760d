/*
 * Turns a length and a few characters of a name into one slot of a fixed table, then accepts that
 * slot only if its word matches in full. No second slot is tried, so the position of a row is part
 * of the lookup.
 */
#include "fyt/script/FytObjectIndex.h"

#include <cstring>

namespace {

// Each row must sit at the index that hash gives its word; moving one makes the name unfindable.
const ObjectIndexEntry kObjectIndexWords[ObjectIndex::TABLE_SIZE] = {
    {nullptr, 0},
    {"AlternateInput", 38},
    {"_level19", 30},
    {"_level17", 28},
    {"_level15", 26},
    {"_level13", 24},
    {"_level11", 22},
    {"Mouse", 20},
    {"Stage", 37},
    {nullptr, 0},
    {"this", 2},
    {"_root", 3},
    {nullptr, 0},
    {"_level8", 14},
    {"_level6", 12},
    {"_level4", 10},
    {"_level2", 8},
    {"_level0", 6},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {"Math", 5},
    {"Key", 4},
    {nullptr, 0},
    {"_level23", 34},
    {"_level21", 32},
    {"_parent", 16},
    {"_target", 1},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {"_level18", 29},
    {"_level16", 27},
    {"_level14", 25},
    {"_level12", 23},
    {"_level10", 21},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {"extern", 17},
    {nullptr, 0},
    {"_level9", 15},
    {"_level7", 13},
    {"_level5", 11},
    {"_level3", 9},
    {"_level1", 7},
    {nullptr, 0},
    {"String", 36},
    {nullptr, 0},
    {nullptr, 0},
    {"super", 18},
    {nullptr, 0},
    {nullptr, 0},
    {"_level24", 35},
    {"_level22", 33},
    {"_level20", 31},
    {"_global", 19},
    {"FytUtil", 39},
};

}  // namespace

unsigned ObjectIndex::hash(const char* str, std::size_t len)
{
    // The cast to unsigned char keeps bytes above 127 from turning negative.
    const auto c = [str](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(str[i])); };
    // Needs at least two characters. "this" gives 76 + 3335 + 2100 + 104 = 5615, and 5615 % 59 =
    // 10, its row.
    return (static_cast<unsigned>(len) * 19u + c(len - 1) * 29u + c(len - 2) * 20u + c(1)) % TABLE_SIZE;
}

const ObjectIndexEntry* ObjectIndex::in_word_set(const char* str, std::size_t len)
{
    // The length test comes first because hash reads str[1] and str[len - 2].
    if (!str || len < MIN_WORD_LENGTH || len > MAX_WORD_LENGTH) return nullptr;
    const ObjectIndexEntry& e = kObjectIndexWords[hash(str, len)];
    return e.name && std::strlen(e.name) == len && std::memcmp(e.name, str, len) == 0 ? &e : nullptr;
}

// The shape file's check and relocation. The check marks every word of the
// file with the part it plays; a word claimed twice (a record lying over
// another, a table over a count) refuses the file, so relocation changes
// only offsets and never a count or a type that the walk reads after it.
#include "frontend/fyt/FytGeoFile.h"

#include <cstring>

#include "core/memory/MemoryOperators.h"

namespace {

// Validates a shape file against a scratch array of roles, one byte per 32-bit word, before
// changing any of it. Control runs from the header through the shape table, shapes, element tables
// and elements to the vertex data, and each step checks the range before it reads there. The first
// failure records its reason and unwinds as false. Only after a complete walk does relocation add
// the load address to the words marked as offsets. The search by id follows those addresses, so it
// needs a relocated file.
enum FytGeoWordRole : unsigned char {
    kGeoWordFree = 0,
    kGeoWordFixed,         // a count, an id, a type, a colour or matrix value
    kGeoWordOffset,        // relocated
    kGeoWordShapeStart,    // a shape's id: the shape was checked
    kGeoWordElementStart,  // an element's type: the element was checked
    kGeoWordVertex,        // vertex data, which elements may share
};

// Works on the roles array it is given, which must be all kGeoWordFree and hold one entry per
// whole word of the file. It reads the file but never writes to it.
class FytGeoChecker {
public:
    FytGeoChecker(const unsigned char* data, unsigned long size, unsigned char* roles)
        : mData(data), mSize(size), mRoles(roles)
    {
    }
    bool Check();
    const char* mReason = nullptr;

private:
    bool Fail(const char* reason)
    {
        mReason = reason;
        return false;
    }
    // Does no range check itself: the caller must have passed the record or table through Inside
    // first.
    uint32_t Word(uint32_t offset) const
    {
        uint32_t w;
        std::memcpy(&w, mData + offset, sizeof(w));
        return w;
    }
    // The `bytes` at `offset` lie inside the file, 4-aligned.
    bool Inside(uint32_t offset, unsigned long long bytes) const
    {
        // The sum is made in 64 bits so it can't wrap: offset 0xFFFFFFFC plus 12 would be 8 in 32
        // bits and look valid. Alignment matters as well, since roles are kept per whole word.
        return offset % 4 == 0 && static_cast<unsigned long long>(offset) + bytes <= mSize;
    }
    bool Claim(uint32_t offset, FytGeoWordRole role);
    bool ClaimRange(uint32_t offset, int words, FytGeoWordRole role);
    bool CheckShape(uint32_t offset);
    bool CheckElement(uint32_t offset);

    const unsigned char* mData;
    unsigned long mSize;
    unsigned char* mRoles;
};

bool FytGeoChecker::Claim(uint32_t offset, FytGeoWordRole role)
{
    // The index is only valid for an offset that Inside has accepted.
    unsigned char& r = mRoles[offset / 4];
    if (r != kGeoWordFree && !(r == kGeoWordVertex && role == kGeoWordVertex))
        return Fail("two records lie over each other");
    r = role;
    return true;
}

bool FytGeoChecker::ClaimRange(uint32_t offset, int words, FytGeoWordRole role)
{
    for (int i = 0; i < words; ++i)
        if (!Claim(offset + 4u * static_cast<uint32_t>(i), role)) return false;
    return true;
}

bool FytGeoChecker::Check()
{
    // Must come first, as the count and table offset are read from bytes 4 to 11.
    if (mSize < sizeof(tFytGeoFile)) return Fail("shorter than its header");
    const int32_t numShapes = static_cast<int32_t>(Word(4));
    const uint32_t table = Word(8);
    if (!ClaimRange(0, 2, kGeoWordFixed) || !Claim(8, kGeoWordOffset)) return false;
    if (numShapes < 0) return Fail("a negative shape count");
    if (numShapes == 0) return true;
    if (table == 0) return Fail("shapes without a shape table");
    // Widening before the multiplication keeps a huge count from passing: 0x40000001 entries times
    // 4 would wrap to 4 bytes in 32 bits.
    if (!Inside(table, 4ull * static_cast<unsigned long long>(numShapes))) return Fail("the shape table lies outside the file");
    if (!ClaimRange(table, numShapes, kGeoWordOffset)) return false;
    for (int32_t i = 0; i < numShapes; ++i) {
        const uint32_t shape = Word(table + 4u * static_cast<uint32_t>(i));
        // A zero entry is a null shape and is allowed; relocation leaves it zero and the search
        // skips it.
        if (shape != 0 && !CheckShape(shape)) return false;
    }
    return true;
}

bool FytGeoChecker::CheckShape(uint32_t offset)
{
    if (!Inside(offset, sizeof(tFytGeoFileShape))) return Fail("a shape lies outside the file");
    // Only an offset that is exactly a checked shape's start passes here. One that points into the
    // middle of a shape goes on to Claim and is refused there.
    if (mRoles[offset / 4] == kGeoWordShapeStart) return true;  // listed twice: checked once
    const int32_t numElements = static_cast<int32_t>(Word(offset + 4));
    const uint32_t table = Word(offset + 8);
    // The record is claimed before its table, so a table lying over its own shape is caught.
    if (!Claim(offset, kGeoWordShapeStart) || !Claim(offset + 4, kGeoWordFixed) || !Claim(offset + 8, kGeoWordOffset))
        return false;
    if (numElements < 0) return Fail("a negative element count");
    if (numElements == 0) return true;
    if (table == 0) return Fail("elements without an element table");
    if (!Inside(table, 4ull * static_cast<unsigned long long>(numElements)))
        return Fail("an element table lies outside the file");
    if (!ClaimRange(table, numElements, kGeoWordOffset)) return false;
    for (int32_t i = 0; i < numElements; ++i) {
        const uint32_t element = Word(table + 4u * static_cast<uint32_t>(i));
        if (element != 0 && !CheckElement(element)) return false;
    }
    return true;
}

bool FytGeoChecker::CheckElement(uint32_t offset)
{
    // The 12 bytes taken off are the type, the primitive count and the data offset. That leaves
    // (56 - 12) / 4 = 11 words: four of colour, one id, six of matrix.
    constexpr int kFixedWords = (sizeof(tFytGeoFileRenderingElement) - 12) / 4;  // colour, id and matrix
    if (!Inside(offset, sizeof(tFytGeoFileRenderingElement))) return Fail("an element lies outside the file");
    if (mRoles[offset / 4] == kGeoWordElementStart) return true;
    const int32_t type = static_cast<int32_t>(Word(offset));
    const int32_t numPrims = static_cast<int32_t>(Word(offset + 48));
    const uint32_t data = Word(offset + 52);
    // One word more than kFixedWords takes in the primitive count at byte 48; the data offset at
    // 52 follows directly.
    if (!Claim(offset, kGeoWordElementStart) || !ClaimRange(offset + 4, kFixedWords + 1, kGeoWordFixed) ||
        !Claim(offset + 52, kGeoWordOffset))
        return false;
    const int perPrim = FytGeoVerticesPerPrim(type);
    // The data offset has been claimed by now, so it is still relocated although its target was
    // not checked.
    if (perPrim == 0) return true;  // drawn by nothing: its data is never read
    if (numPrims < 0) return Fail("a negative primitive count");
    // This stands before the test for zero, so a textured element with no primitives is refused
    // too.
    if (FytGeoIsTextured(type) && numPrims != kFytTextureElementPrims)
        return Fail("a texture element that is not two triangles");
    if (numPrims == 0) return true;
    // Eight bytes are the two floats of a vertex: two triangles take 8 * 3 * 2 = 48 bytes, or 12
    // words.
    const unsigned long long bytes = 8ull * static_cast<unsigned long long>(perPrim) * static_cast<unsigned long long>(numPrims);
    if (data == 0) return Fail("primitives without vertex data");
    if (!Inside(data, bytes)) return Fail("vertex data lies outside the file");
    // The narrowing to int comes after Inside has bounded the byte count by the file size.
    return ClaimRange(data, static_cast<int>(bytes / 4), kGeoWordVertex);
}

}  // namespace

bool FytGeoRelocate(void* data, unsigned long size, const char** reason)
{
    const char* why = nullptr;
    const unsigned long words = size / 4;
    // At least one byte is requested, so a file of under four bytes still gets an array and fails
    // on its header instead.
    auto* roles = new (kMemCategory_FE_Fyt, "FytGeo Word Roles", 0) unsigned char[words > 0 ? words : 1];
    if (data == nullptr || roles == nullptr) {
        why = data == nullptr ? "no data" : "no memory to check it";
    } else {
        std::memset(roles, kGeoWordFree, words);
        FytGeoChecker checker(static_cast<const unsigned char*>(data), size, roles);
        if (!checker.Check()) why = checker.mReason;
    }
    if (why == nullptr) {
        const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
        auto* word = static_cast<uint32_t*>(data);
        // With a base of 0x80001000, offset 0x40 becomes 0x80001040. Zero stays zero, so null
        // remains recognisable. A second pass would add the base again, so a file may be relocated
        // only once.
        for (unsigned long i = 0; i < words; ++i)
            if (roles[i] == kGeoWordOffset && word[i] != 0) word[i] += base;
    }
    delete[] roles;
    if (reason != nullptr) *reason = why;
    return why == nullptr;
}

const tFytGeoFileShape* FytGeoFindShape(const tFytGeoFile* file, long id)
{
    if (file == nullptr || file->numShapes <= 0) return nullptr;
    const uint32_t* table = FytGeoAddress<const uint32_t>(file->shapes);
    for (int32_t i = 0; i < file->numShapes; ++i) {
        // Table entries are addresses by now, not offsets; with duplicate ids the earliest entry
        // wins.
        const auto* shape = FytGeoAddress<const tFytGeoFileShape>(table[i]);
        if (shape != nullptr && shape->id == id) return shape;
    }
    return nullptr;
}

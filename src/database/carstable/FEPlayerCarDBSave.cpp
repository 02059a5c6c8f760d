// The car stable's saved image: the car table, the customisation table and
// the part pool, most significant byte first; the vinyl pool as a record of
// its own. A loaded image is outside input: it is checked whole before it
// replaces anything.
#include <cstdio>
#include <cstring>

#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "database/carstable/CarStableBytes.h"
#include "database/carstable/FEPlayerCarDB.h"

using namespace CarStableBytes;

namespace {

// Writes the stable to a fixed-size byte image and reads it back, with pool links stored as plain
// indices so that lists survive without being rebuilt. Loading runs in two steps:
// CheckLoadedImage() examines the raw bytes, and only then are the tables and the part pool
// overwritten. The vinyl pool follows the same pattern in FEVinylPoolSavable, but its list heads
// live in the customisations, so it must be loaded after the stable's image. ComputeVersion()
// reuses the record Save() methods to turn the cars and customisations into one number.
constexpr unsigned int kEnd = 0xFFFF;

// The free marker passes as well, because the pools are saved whole and unused entries carry it.
bool IsPartIndex(unsigned int value)
{
    return value == FECarPartRecord::kFreeValue || CarPartDB.GetCarPartByIndex("LoadData", static_cast<int>(value)) != nullptr;
}

// Walks every list from its head in a pool of `capacity` entries whose links
// and values `next` and `isFree` read; false when a list loops, shares an
// entry with another or reaches a free entry.
template <typename Next, typename IsFree>
bool ListsAreSound(const unsigned short* heads, int numHeads, int capacity, Next next, IsFree isFree)
{
    // The array has kNumCarParts marks, so capacity must not exceed that. It is shared between
    // calls, hence the clearing at the start, and two walks must not run at once.
    static unsigned char seen[FEPlayerCarDB::kNumCarParts];
    std::memset(seen, 0, sizeof seen);
    for (int h = 0; h < numHeads; ++h) {
        for (unsigned int i = heads[h]; i != kEnd; i = next(i)) {
            // The range test comes first because it protects the two lookups after it. If one list
            // runs 3, 4, end and another runs 5, 4, the second finds entry 4 already marked and
            // the pool is refused; a ring is caught the same way.
            if (i >= static_cast<unsigned int>(capacity) || seen[i] != 0 || isFree(i)) return false;
            seen[i] = 1;
        }
    }
    return true;
}

void SaveVinyl(const FEVinylRecord& v, unsigned char* out)
{
    // Translations are signed and travel as their 16-bit pattern: -5 is stored as 0xFFFB, and
    // LoadVinyl() casts it back to short.
    PutU16(out + 0, static_cast<unsigned short>(v.mTransform.translationX));
    PutU16(out + 2, static_cast<unsigned short>(v.mTransform.translationY));
    PutU8(out + 4, v.mTransform.rotation);
    PutU8(out + 5, v.mTransform.shear);
    PutU8(out + 6, v.mTransform.scaleX);
    PutU8(out + 7, v.mTransform.scaleY);
    PutU16(out + 8, v.mIsMirrored ? 0x8000u : 0u);
    PutU16(out + 10, v.mIsFlipped);
    // The value sits in the upper 15 bits of its field, so 300 is stored as 600. LoadVinyl() and
    // the pool check both shift it down again.
    PutU16(out + 12, static_cast<unsigned int>(v.mValue) << 1);
    PutU16(out + 14, v.mNextElement);
    // Colours start at byte 16 and take four bytes each: two for colour, then s and b. Colour 1
    // therefore begins at byte 20.
    for (int c = 0; c < FEVinylRecord::kNumColours; ++c) {
        PutU16(out + 16 + 4 * c, v.mc[c].colour);
        PutU8(out + 18 + 4 * c, v.mc[c].s);
        PutU8(out + 19 + 4 * c, v.mc[c].b);
    }
}

void LoadVinyl(FEVinylRecord& v, const unsigned char* in)
{
    v.mTransform.translationX = static_cast<short>(GetU16(in + 0));
    v.mTransform.translationY = static_cast<short>(GetU16(in + 2));
    v.mTransform.rotation = in[4];
    v.mTransform.shear = in[5];
    v.mTransform.scaleX = in[6];
    v.mTransform.scaleY = in[7];
    v.mIsMirrored = (GetU16(in + 8) & 0x8000u) != 0;
    v.mIsFlipped = static_cast<unsigned short>(GetU16(in + 10));
    v.mValue = static_cast<unsigned short>(GetU16(in + 12) >> 1);
    v.mNextElement = static_cast<unsigned short>(GetU16(in + 14));
    for (int c = 0; c < FEVinylRecord::kNumColours; ++c) {
        v.mc[c].colour = static_cast<unsigned short>(GetU16(in + 16 + 4 * c));
        v.mc[c].s = in[18 + 4 * c];
        v.mc[c].b = in[19 + 4 * c];
    }
}

}  // namespace

// ---- Customisation record bytes ----------------------------------------------------

void FECustomizationRecord::Save(unsigned char* out) const
{
    // Clears the bytes no field covers, such as 185 to 187 between Handle and mType, so equal
    // records give equal images whatever the buffer held before.
    std::memset(out, 0, kSaveSize);
    PutU16(out + 0, FirstCarPartRecordIndex);
    PutU16(out + 2, FirstVinylRecordIndex);
    // Each part takes eight bytes, Level then Options, so part 2 lies at 20 and 24. The space ends
    // at byte 60, which leaves room for seven parts.
    for (int i = 0; i < Physics::Upgrades::PUT_MAX; ++i) {
        PutU32(out + 4 + 8 * i, static_cast<unsigned int>(InstalledPhysics.Parts[i].Level));
        PutU32(out + 8 + 8 * i, static_cast<unsigned int>(InstalledPhysics.Parts[i].Options));
    }
    // The tunings begin at byte 92, so this block has 32 bytes and must not outgrow them.
    std::memcpy(out + 60, PhysicsInventory.mBitChunks, sizeof PhysicsInventory.mBitChunks);
    // Seven floats make 28 bytes per tuning: value 2 of tuning 1 lands at 92 + 28 + 8 = 128. Three
    // tunings fill the space up to ActiveTuning at 176.
    for (int t = 0; t < CTT_NUM; ++t)
        for (int v = 0; v < 7; ++v) PutFloat(out + 92 + 28 * t + 4 * v, Tunings[t].Value[v]);
    PutU32(out + 176, static_cast<unsigned int>(ActiveTuning));
    PutU32(out + 180, static_cast<unsigned int>(Preset));
    PutU8(out + 184, Handle);
    PutU32(out + 188, static_cast<unsigned int>(mType));
    for (int i = 0; i < 2; ++i) {
        PutU16(out + 192 + 6 * i, mPaint[i].hue);
        PutU16(out + 194 + 6 * i, mPaint[i].group);
        PutU8(out + 196 + 6 * i, mPaint[i].s);
        PutU8(out + 197 + 6 * i, mPaint[i].b);
    }
    // A region takes 44 bytes, which is eleven floats; a twelfth zone would run into the next
    // region.
    for (int r = 0; r < RegionNum; ++r)
        for (int z = 0; z < KurvikRegion::SculptZoneNum; ++z)
            PutFloat(out + kMorphOffset + 44 * r + 4 * z, asRecord.mAmounts[r][z]);
    PutFloat(out + 1128, mRideHeightDrop);
    PutU8(out + 1132, mFastVinyl ? 1 : 0);
}

// Mirrors Save() offset for offset, so a change to one needs the same change in the other. It
// tests nothing itself and relies on CheckLoadedImage() having accepted the bytes.
void FECustomizationRecord::Load(const unsigned char* in)
{
    FirstCarPartRecordIndex = static_cast<unsigned short>(GetU16(in + 0));
    FirstVinylRecordIndex = static_cast<unsigned short>(GetU16(in + 2));
    for (int i = 0; i < Physics::Upgrades::PUT_MAX; ++i) {
        InstalledPhysics.Parts[i].Level = static_cast<int>(GetU32(in + 4 + 8 * i));
        InstalledPhysics.Parts[i].Options = static_cast<int>(GetU32(in + 8 + 8 * i));
    }
    std::memcpy(PhysicsInventory.mBitChunks, in + 60, sizeof PhysicsInventory.mBitChunks);
    for (int t = 0; t < CTT_NUM; ++t)
        for (int v = 0; v < 7; ++v) Tunings[t].Value[v] = GetFloat(in + 92 + 28 * t + 4 * v);
    ActiveTuning = static_cast<int>(GetU32(in + 176));
    Preset = static_cast<int>(GetU32(in + 180));
    Handle = in[184];
    mType = static_cast<int>(GetU32(in + 188));
    for (int i = 0; i < 2; ++i) {
        mPaint[i].hue = static_cast<unsigned short>(GetU16(in + 192 + 6 * i));
        mPaint[i].group = static_cast<unsigned short>(GetU16(in + 194 + 6 * i));
        mPaint[i].s = in[196 + 6 * i];
        mPaint[i].b = in[197 + 6 * i];
    }
    for (int r = 0; r < RegionNum; ++r)
        for (int z = 0; z < KurvikRegion::SculptZoneNum; ++z)
            asRecord.mAmounts[r][z] = GetFloat(in + kMorphOffset + 44 * r + 4 * z);
    mRideHeightDrop = GetFloat(in + 1128);
    mFastVinyl = in[1132] != 0;
}

// ---- The stable's image -----------------------------------------------------------------

char* FEPlayerCarDB::SaveData(char* buffer, char* endOfBuffer)
{
    // Compares the space left with the fixed size before writing. A buffer that is too small stays
    // untouched, and the unchanged pointer tells the caller that nothing was written.
    const bool room = endOfBuffer - buffer >= static_cast<long>(kSaveDataSize);
    bAssertMsg(room, "buffer + sizeOfData <= endOfBuffer");
    if (!room) return buffer;
    unsigned char* out = reinterpret_cast<unsigned char*>(buffer);
    for (const FECarRecord& car : CarTable) {
        car.Save(out);
        out += FECarRecord::kSaveSize;
    }
    for (const FECustomizationRecord& record : Customizations) {
        record.Save(out);
        out += FECustomizationRecord::kSaveSize;
    }
    // Free entries are written too. Every entry keeps its index, so the heads and links in the
    // image need no translation.
    for (const FECarPartRecord& part : CarParts.mPool) {
        PutU16(out, part.mBits);
        PutU16(out + 2, part.mNextElement);
        out += 4;
    }
    return buffer + kSaveDataSize;
}

// Reads only the raw image and changes nothing in the stable but mLoadError. The first problem
// found ends the check.
bool FEPlayerCarDB::CheckLoadedImage(const unsigned char* image)
{
    const unsigned char* cars = image;
    const unsigned char* records = image + kCarTableSize;
    const unsigned char* pool = records + kCustomizationTableSize;
    // Returns false so that a failed test can record its reason and leave the function in one
    // statement.
    auto refuse = [this](const char* what, int index) {
        std::snprintf(mLoadError, sizeof mLoadError, "FEPlayerCarDB: damaged save refused: %s %d", what, index);
        bReleasePrintf("%s\n", mLoadError);
        return false;
    };
    for (int i = 0; i < kNumCarRecords; ++i) {
        const unsigned char* car = cars + i * FECarRecord::kSaveSize;
        // Byte 16 is the car's customisation and bytes 17 to 19 its pictures. Each must be a valid
        // table index or kNoHandle.
        if (car[16] >= kNumCustomizations && car[16] != FECarRecord::kNoHandle) return refuse("car customisation", i);
        for (int h = 17; h <= 19; ++h)
            if (car[h] >= kNumPictures && car[h] != FECarRecord::kNoHandle) return refuse("car picture", i);
    }
    unsigned short partHeads[kNumCustomizations];
    for (int i = 0; i < kNumCustomizations; ++i) {
        const unsigned char* record = records + i * FECustomizationRecord::kSaveSize;
        const unsigned int handle = record[184];
        // A record in use carries its own position as its handle: record 5 may hold 5 or the free
        // marker, nothing else.
        if (handle != static_cast<unsigned int>(i) && handle != FECustomizationRecord::kFreeHandle)
            return refuse("customisation handle", i);
        // The part head is not range-tested here; ListsAreSound() refuses one that points beyond
        // the pool.
        partHeads[i] = static_cast<unsigned short>(GetU16(record));
        const unsigned int vinylHead = GetU16(record + 2);
        // Only the range can be tested at this point, since the vinyl entries are in a separate
        // record. FEVinylPoolSavable::LoadData() follows the lists themselves.
        if (vinylHead >= kNumVinyls && vinylHead != kEnd) return refuse("customisation vinyl list", i);
    }
    // Covers every pool entry, including those no list reaches, which the walk below would never
    // visit.
    for (int i = 0; i < kNumCarParts; ++i) {
        const unsigned int next = GetU16(pool + 4 * i + 2);
        if (next >= kNumCarParts && next != kEnd) return refuse("part link", i);
        // The mask keeps the part index and drops the other bits of the entry.
        if (!IsPartIndex(GetU16(pool + 4 * i) & FECarPartRecord::kFreeValue)) return refuse("part index", i);
    }
    const auto next = [pool](unsigned int i) { return GetU16(pool + 4 * i + 2); };
    const auto isFree = [pool](unsigned int i) {
        return (GetU16(pool + 4 * i) & FECarPartRecord::kFreeValue) == FECarPartRecord::kFreeValue;
    };
    if (!ListsAreSound(partHeads, kNumCustomizations, kNumCarParts, next, isFree)) return refuse("part lists", 0);
    return true;
}

char* FEPlayerCarDB::LoadData(char* buffer, char* endOfBuffer)
{
    const bool room = endOfBuffer - buffer >= static_cast<long>(kSaveDataSize);
    bAssertMsg(room, "buffer + sizeOfData <= endOfBuffer");
    if (!room) return buffer;
    // Clears the message of an earlier load, so that a refusal found afterwards belongs to this
    // image.
    mLoadError[0] = '\0';
    const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer);
    // A refused image is still stepped over in full, so the caller's position stays right. The
    // stable keeps what it had, and mLoadError holds the reason.
    if (!CheckLoadedImage(in)) return buffer + kSaveDataSize;
    for (FECarRecord& car : CarTable) {
        car.Load(in);
        in += FECarRecord::kSaveSize;
    }
    for (FECustomizationRecord& record : Customizations) {
        record.Load(in);
        in += FECustomizationRecord::kSaveSize;
    }
    for (FECarPartRecord& part : CarParts.mPool) {
        part.mBits = static_cast<unsigned short>(GetU16(in));
        part.mNextElement = static_cast<unsigned short>(GetU16(in + 2));
        in += 4;
    }
    return buffer + kSaveDataSize;
}

unsigned int FEPlayerCarDB::ComputeVersion() const
{
    unsigned int hash = 0xFFFFFFFFu;
    const auto add = [&hash](const unsigned char* bytes, int size) {
        // Zero bytes are skipped, so 1, 0, 2 hashes like 1, 2. The arithmetic wraps at 32 bits:
        // from 0xFFFFFFFF, a first byte of 1 gives 0xFFFFFFE0.
        for (int i = 0; i < size; ++i)
            if (bytes[i] != 0) hash = hash * 33u + bytes[i];
    };
    // One buffer serves both record kinds, so a car's kSaveSize must not be larger than a
    // customisation's.
    unsigned char image[FECustomizationRecord::kSaveSize];
    for (const FECarRecord& car : CarTable) {
        car.Save(image);
        add(image, FECarRecord::kSaveSize);
    }
    for (const FECustomizationRecord& record : Customizations) {
        record.Save(image);
        add(image, FECustomizationRecord::kSaveSize);
    }
    return hash;
}

// ---- The vinyl pool's record ---------------------------------------------------------------

unsigned int FEVinylPoolSavable::GetSizeOfSaveData()
{
    // Counts the record header as well; SaveData() and LoadData() below deal with the entries
    // alone and move the pointer by kRecordHeaderSize less.
    return FEPlayerCarDB::kNumVinyls * kRecordSize + kRecordHeaderSize;
}

char* FEVinylPoolSavable::SaveData(char* buffer, char* endOfBuffer)
{
    const long size = FEPlayerCarDB::kNumVinyls * kRecordSize;
    const bool room = endOfBuffer - buffer >= size;
    bAssertMsg(room, "buffer + sizeOfData <= endOfBuffer");
    if (!room) return buffer;
    unsigned char* out = reinterpret_cast<unsigned char*>(buffer);
    for (const FEVinylRecord& vinyl : mStable.Vinyls.mPool) {
        SaveVinyl(vinyl, out);
        out += kRecordSize;
    }
    return buffer + size;
}

// Taken only together with the stable's image it belongs to; a damaged pool
// leaves every car of the stable without vinyls rather than with wrong ones.
char* FEVinylPoolSavable::LoadData(char* buffer, char* endOfBuffer)
{
    const long size = FEPlayerCarDB::kNumVinyls * kRecordSize;
    const bool room = endOfBuffer - buffer >= size;
    bAssertMsg(room, "buffer + sizeOfData <= endOfBuffer");
    if (!room) return buffer;
    // When the stable's image was refused, the old cars are still in place, so their vinyls stay
    // too and these bytes are only stepped over.
    if (mStable.GetLoadError() != nullptr) return buffer + size;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer);
    unsigned short heads[FEPlayerCarDB::kNumCustomizations];
    // The heads come from the customisations as they stand now, which is why the stable's image
    // has to be loaded first.
    for (int i = 0; i < FEPlayerCarDB::kNumCustomizations; ++i) heads[i] = mStable.Customizations[i].FirstVinylRecordIndex;
    bool sound = true;
    for (int i = 0; sound && i < FEPlayerCarDB::kNumVinyls; ++i) {
        const unsigned int next = GetU16(in + kRecordSize * i + 14);
        // Bytes 14 and 12 hold the link and the shifted value. All entries are tested, in a list
        // or not, and the loop stops at the first bad one.
        sound = (next < FEPlayerCarDB::kNumVinyls || next == kEnd) && IsPartIndex(GetU16(in + kRecordSize * i + 12) >> 1);
    }
    const auto next = [in](unsigned int i) { return GetU16(in + kRecordSize * i + 14); };
    const auto isFree = [in](unsigned int i) { return (GetU16(in + kRecordSize * i + 12) >> 1) == FEVinylRecord::kFreeValue; };
    sound = sound && ListsAreSound(heads, FEPlayerCarDB::kNumCustomizations, FEPlayerCarDB::kNumVinyls, next, isFree);
    if (!sound) {
        bReleasePrintf("FEPlayerCarDBVinyls: damaged save refused: the cars lose their vinyls\n");
        // Pool and heads are reset together; a head left behind would point at an entry of the
        // emptied pool.
        mStable.Vinyls.Default();
        for (FECustomizationRecord& record : mStable.Customizations) record.FirstVinylRecordIndex = FECustomizationRecord::kNoList;
        return buffer + size;
    }
    for (FEVinylRecord& vinyl : mStable.Vinyls.mPool) {
        LoadVinyl(vinyl, in);
        in += kRecordSize;
    }
    return buffer + size;
}

// The gameplay save block: the gameplay model's memory inside a save.
//
// Layout (words most significant byte first, floats as their bits):
//   0    16-byte MD5 digest of every byte after it, the zero tail included
//   16   magic 0x656D6147, version, then the counts of state blocks, timers
//        and speed-trap records and the byte length of the race-bins section
//   128  the sections, each starting on a 16-byte boundary: persistent state
//        blocks, timers, speed-trap records, race bins, career data.
// The block is outside input when it comes back: every count and size in it
// is checked against the bytes left before anything is changed.
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/Korb.hpp"
#include "core/crypto/MD5.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GManagerActivities.h"
#include "gameplay/GSaveWords.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/RaceDatabase.h"

namespace {

constexpr unsigned int kDigestBytes = 16;
constexpr unsigned int kHeaderAreaBytes = 128;
constexpr unsigned int kMagicAt = 16;
constexpr unsigned int kVersionAt = 20;
constexpr unsigned int kNumPersistentAt = 24;
constexpr unsigned int kNumSavedTimersAt = 28;
constexpr unsigned int kNumSpeedTrapRecordsAt = 32;
constexpr unsigned int kNumBytesBinStatsAt = 36;
constexpr unsigned int kSaveMagic = 0x656D6147;
constexpr unsigned int kSaveVersion = 12;
constexpr unsigned int kSpeedTrapRecordBytes = 20;
constexpr unsigned int kCareerDataLimit = 3072;

bool IsAligned16(const unsigned char* p) { return (reinterpret_cast<uintptr_t>(p) & 15u) == 0; }

uint64_t PadTo16(uint64_t offset) { return (offset + 15u) & ~uint64_t{15}; }

// The career block may use every byte left but must stay below its own limit.
unsigned int CareerLimit(unsigned int left) { return left < kCareerDataLimit ? left + 1 : kCareerDataLimit; }

void DigestOf(const unsigned char* block, unsigned int length, unsigned char (&digest)[kDigestBytes])
{
    MD5 md5;
    md5.Reset();
    md5.Update(block + kDigestBytes, static_cast<int>(length - kDigestBytes));
    std::memcpy(digest, md5.GetRaw(), kDigestBytes);
}

void WriteSpeedTrapRecord(const GSpeedTrap& trap, unsigned char* out)
{
    PutSaveHalf(out, trap.mFlags);
    PutSaveHalf(out + 2, trap.mBinNumber);
    PutSaveWord(out + 4, trap.mSpeedTrapKey);
    PutSaveWord(out + 8, trap.mCameraMarkerKey);
    PutSaveWord(out + 12, std::bit_cast<unsigned int>(trap.mRequiredValue));
    PutSaveWord(out + 16, std::bit_cast<unsigned int>(trap.mRecordedValue));
}

GSpeedTrap ReadSpeedTrapRecord(const unsigned char* in)
{
    GSpeedTrap trap;
    trap.mFlags = static_cast<unsigned short>(GetSaveHalf(in));
    trap.mBinNumber = static_cast<unsigned short>(GetSaveHalf(in + 2));
    trap.mSpeedTrapKey = GetSaveWord(in + 4);
    trap.mCameraMarkerKey = GetSaveWord(in + 8);
    trap.mRequiredValue = std::bit_cast<float>(GetSaveWord(in + 12));
    trap.mRecordedValue = std::bit_cast<float>(GetSaveWord(in + 16));
    return trap;
}

// Where each section of a received block lies, once all were found inside it.
struct SavedSections {
    unsigned int numPersistent, persistentAt;
    unsigned int numTimers, timersAt;
    unsigned int numSpeedTraps, speedTrapsAt;
    unsigned int binBytes, binsAt;
    unsigned int careerAt;
};

// Walks the sections of a block whose digest, magic and version passed;
// false (with a message) when a count or size runs past the length.
bool FindSections(const unsigned char* block, unsigned int length, SavedSections& out)
{
    uint64_t at = kHeaderAreaBytes;
    const auto fits = [&](uint64_t bytes) { return at <= length && bytes <= length - at; };

    out.numPersistent = GetSaveWord(block + kNumPersistentAt);
    out.persistentAt = static_cast<unsigned int>(at);
    for (unsigned int i = 0; i < out.numPersistent; ++i) {
        if (!fits(8)) return false;
        const uint64_t rounded = (static_cast<uint64_t>(GetSaveWord(block + at + 4)) + 23u) & ~uint64_t{15};
        if (!fits(rounded)) return false;
        at += rounded;
    }
    at = PadTo16(at);

    out.numTimers = GetSaveWord(block + kNumSavedTimersAt);
    out.timersAt = static_cast<unsigned int>(at);
    if (!fits(static_cast<uint64_t>(out.numTimers) * kSavedTimerInfoBytes)) return false;
    at = PadTo16(at + static_cast<uint64_t>(out.numTimers) * kSavedTimerInfoBytes);

    out.numSpeedTraps = GetSaveWord(block + kNumSpeedTrapRecordsAt);
    out.speedTrapsAt = static_cast<unsigned int>(at);
    if (!fits(static_cast<uint64_t>(out.numSpeedTraps) * kSpeedTrapRecordBytes)) return false;
    at = PadTo16(at + static_cast<uint64_t>(out.numSpeedTraps) * kSpeedTrapRecordBytes);

    out.binBytes = GetSaveWord(block + kNumBytesBinStatsAt);
    out.binsAt = static_cast<unsigned int>(at);
    if (!fits(out.binBytes)) return false;
    if (out.binBytes != 0 && GRaceDatabase::MeasureBins(block + at, out.binBytes) != out.binBytes) return false;
    at = PadTo16(at + out.binBytes);

    // Past the length there is no career block (only a writer other than
    // this one leaves none): the career is then left alone.
    out.careerAt = at < length ? static_cast<unsigned int>(at) : length;
    const GCareer* career = GCareer::Get();
    if (career == nullptr || career->GetCareerDataSize() == 0 || !fits(1)) return true;
    // A block that is no career block only resets the career; one that is
    // must lie inside the length.
    if (block[at] != GCareer::kCareerDataMagic) return true;
    return career->GetCareerDataSize() < CareerLimit(static_cast<unsigned int>(length - at));
}

}  // namespace

bool GManager::SerializeGameplayData(unsigned char* block, unsigned int length)
{
    bAssertMsg(IsAligned16(block), "GManager::SaveGameplayData() called with unaligned buffer");
    if (!IsAligned16(block)) return false;
    std::memset(block, 0, length);
    bool varsStored = true;
    ForEachActivity([&varsStored](GActivity& activity) { varsStored = activity.SerializeVars(false) && varsStored; });
    if (length < kHeaderAreaBytes) return false;

    unsigned char* cursor = block + kHeaderAreaBytes;
    unsigned char* const end = block + length;
    const auto left = [&] { return cursor <= end ? static_cast<unsigned int>(end - cursor) : 0u; };
    PutSaveWord(block + kMagicAt, kSaveMagic);
    PutSaveWord(block + kVersionAt, kSaveVersion);

    unsigned int numPersistent = 0;
    if (!SavePersistentStateBlocks(cursor, block, length, numPersistent)) return false;
    PutSaveWord(block + kNumPersistentAt, numPersistent);
    AlignPointer(cursor, 16);

    // Each later section is checked against the bytes left before it is written.
    if (left() < kNumTimers * kSavedTimerInfoBytes) return false;
    SavedTimerInfo timers[kNumTimers];
    const unsigned int numTimers = SaveTimerInfo(timers);
    for (unsigned int i = 0; i < numTimers; ++i, cursor += kSavedTimerInfoBytes) WriteSavedTimerInfo(timers[i], cursor);
    PutSaveWord(block + kNumSavedTimersAt, numTimers);
    AlignPointer(cursor, 16);

    if (left() / kSpeedTrapRecordBytes < mNumSpeedTraps) return false;
    for (unsigned int i = 0; i < mNumSpeedTraps; ++i, cursor += kSpeedTrapRecordBytes)
        WriteSpeedTrapRecord(mSpeedTraps[i], cursor);
    PutSaveWord(block + kNumSpeedTrapRecordsAt, mNumSpeedTraps);
    AlignPointer(cursor, 16);

    if (GRaceDatabase::Exists()) {
        const GRaceDatabase& db = GRaceDatabase::Get();
        if (left() < db.GetSerializedBinsSize()) return false;
        const unsigned int binBytes = db.SerializeBins(cursor);
        cursor += binBytes;
        PutSaveWord(block + kNumBytesBinStatsAt, binBytes);
    }
    AlignPointer(cursor, 16);

    if (GCareer* career = GCareer::Get()) {
        const unsigned int size = career->GetCareerDataSize();
        if (size != 0 && size >= CareerLimit(left())) return false;
        unsigned int written = 0;
        if (!career->SerializeCareerData(cursor, block, CareerLimit(left()), written)) return false;
    }
    AlignPointer(cursor, 16);

    unsigned char digest[kDigestBytes];
    DigestOf(block, length, digest);
    std::memcpy(block, digest, kDigestBytes);
    return varsStored;
}

bool GManager::DeserializeGameplayData(unsigned char* block, unsigned int length)
{
    bAssertMsg(IsAligned16(block), "GManager::LoadGameplayData() called with unaligned buffer");
    if (!IsAligned16(block) || length < kHeaderAreaBytes) return false;
    unsigned char digest[kDigestBytes];
    DigestOf(block, length, digest);
    if (std::memcmp(digest, block, kDigestBytes) != 0) return false;
    if (GetSaveWord(block + kMagicAt) != kSaveMagic || GetSaveWord(block + kVersionAt) < kSaveVersion) return false;
    SavedSections sections;
    if (!FindSections(block, length, sections)) {
        bReleasePrintf("Saved gameplay data runs past its block; not loaded\n");
        return false;
    }

    ResetAllGameplayData();
    unsigned char* cursor = block + sections.persistentAt;
    const bool allStored = LoadPersistentStateBlocks(cursor, sections.numPersistent);

    // A count above the manager's eight timers restores the first eight.
    SavedTimerInfo timers[kNumTimers];
    const unsigned int numTimers = sections.numTimers < kNumTimers ? sections.numTimers : kNumTimers;
    for (unsigned int i = 0; i < numTimers; ++i)
        ReadSavedTimerInfo(block + sections.timersAt + i * kSavedTimerInfoBytes, timers[i]);
    LoadTimerInfo(timers, numTimers);

    for (unsigned int i = 0; i < sections.numSpeedTraps; ++i) {
        GSpeedTrap trap = ReadSpeedTrapRecord(block + sections.speedTrapsAt + i * kSpeedTrapRecordBytes);
        LoadSpeedTraps(&trap, 1);
    }

    if (sections.binBytes != 0 && GRaceDatabase::Exists())
        GRaceDatabase::Get().DeserializeBins(block + sections.binsAt, sections.binBytes);

    GCareer* career = GCareer::Get();
    if (career != nullptr && sections.careerAt < length) {
        cursor = block + sections.careerAt;
        career->DeserializeCareerData(cursor, CareerLimit(length - sections.careerAt));
    }

    if (!allStored) bReleasePrintf("Saved gameplay data loaded in part: the object state storage is full\n");
    return allStored;
}

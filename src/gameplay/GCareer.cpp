// The career singleton (interim; see GCareer.h).
#include "gameplay/GCareer.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "gameplay/GSaveWords.h"

#include <cstring>

float GCareer::Tweak_DisableCareerDataSaving = 0.0f;

GCareer* GCareer::Get()
{
    static GCareer career;
    return &career;
}

void GCareer::Init() { Get()->ResetCareerData(); }

bool GCareer::CheckPlayOnceMovieRegister(const char* movie) const
{
    const unsigned int hash = bStringHash(movie);
    for (int i = 0; i < mNumPlayedMovies; ++i) {
        if (mPlayedMovies[i] == hash) return false;
    }
    return true;
}

void GCareer::MarkMoviePlayed(const char* movie)
{
    if (!CheckPlayOnceMovieRegister(movie) || mNumPlayedMovies == kMaxMovies) return;
    mPlayedMovies[mNumPlayedMovies++] = bStringHash(movie);
}

void GCareer::ResetCareerData()
{
    mCurrentEventContext = 0;
    mCurrentStage = 0;
    mCarClass = 0;
    mWonAttackRaces = 0;
    mMoviePlayed = 0;
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance()) (*it)->mFlags = 0;
}

namespace {

unsigned int PadTo16(unsigned int offset) { return (offset + 15u) & ~15u; }

}  // namespace

bool GCareer::SerializeCareerData(unsigned char*& cursor, unsigned char* start, unsigned int limit, unsigned int& bytes)
{
    (void)start;
    if (Tweak_DisableCareerDataSaving != 0.0f) return true;
    unsigned char* block = cursor;
    const unsigned int trackCount = static_cast<unsigned int>(mTracks.mMap.Size());
    const unsigned int movieAt = PadTo16(16 + trackCount);
    const unsigned int size = PadTo16(movieAt + 4);
    // Checked before writing: a block that does not fit must not run past the buffer.
    bAssertMsg(size < limit, "career data size  > numWritten");
    if (size >= limit) return false;
    std::memset(block, 0, size);
    block[0] = kCareerDataMagic;
    block[1] = static_cast<unsigned char>(mCurrentEventContext);
    block[2] = static_cast<unsigned char>(mCurrentStage);
    block[3] = static_cast<unsigned char>(mCarClass);
    PutSaveWord(block + 8, mWonAttackRaces);
    unsigned int at = 16;
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance()) block[at++] = (*it)->mFlags;
    PutSaveWord(block + movieAt, mMoviePlayed);
    cursor = block + size;
    bytes = size;
    return true;
}

bool GCareer::DeserializeCareerData(unsigned char*& cursor, unsigned int limit)
{
    if (Tweak_DisableCareerDataSaving != 0.0f) return true;
    ResetCareerData();
    const unsigned char* block = cursor;
    if (block[0] != kCareerDataMagic) return false;
    const unsigned int trackCount = static_cast<unsigned int>(mTracks.mMap.Size());
    const unsigned int movieAt = PadTo16(16 + trackCount);
    const unsigned int size = PadTo16(movieAt + 4);
    // A block longer than the caller's buffer is not read past it.
    bAssertMsg(size < limit, "career data size  > maxSize");
    if (size >= limit) return false;
    mCurrentEventContext = block[1];
    mCurrentStage = block[2];
    mCarClass = block[3];
    mWonAttackRaces = GetSaveWord(block + 8);
    unsigned int at = 16;
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance()) (*it)->mFlags = block[at++];
    mMoviePlayed = GetSaveWord(block + movieAt);
    cursor += size;
    return true;
}

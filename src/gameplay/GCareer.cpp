// The career singleton (interim; see GCareer.h).
#include "gameplay/GCareer.h"

#include "core/hash/bStringHash.h"

GCareer* GCareer::Get()
{
    static GCareer career;
    return &career;
}

void GCareer::Init() { Get(); }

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

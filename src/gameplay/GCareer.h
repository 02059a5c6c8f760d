// The career singleton: progress and which play-once movies were shown.
// Interim: the played movies are remembered by name hash in a small table;
// the saved progress is the header, the track flags and the movie bits.
#pragma once

#include "gameplay/GCareerElements.h"

class GCareer {
public:
    static constexpr int kMaxMovies = 32;
    static constexpr unsigned char kCareerDataMagic = 189;
    // Non-zero switches career saving off: serialising writes and reads nothing.
    static float Tweak_DisableCareerDataSaving;

    static void Init();
    // The career; asserts "mObj" when there is none.
    static GCareer* Get();
    // True when the movie may still play (it has not been marked played).
    bool CheckPlayOnceMovieRegister(const char* movie) const;
    void MarkMoviePlayed(const char* movie);

    // Progress back to a new career (the track set is kept, its flags cleared).
    void ResetCareerData();
    // Writes the career block at the cursor (a 16-byte boundary) and moves
    // the cursor past it; `bytes` is its size, which must stay below `limit`.
    bool SerializeCareerData(unsigned char*& cursor, unsigned char* start, unsigned int limit, unsigned int& bytes);
    // Resets the career, then reads a block written above; false (career left
    // reset, cursor unmoved) when it does not start with the career magic.
    bool DeserializeCareerData(unsigned char*& cursor, unsigned int limit);
    // Interim: the barriers of career races come with the race bins.
    void EnableCareerBarriers(bool enable) { (void)enable; }

    unsigned int mPlayedMovies[kMaxMovies] = {};
    int mNumPlayedMovies = 0;

    int mCurrentEventContext = 0;
    int mCurrentStage = 0;
    int mCarClass = 0;
    unsigned int mWonAttackRaces = 0;
    GCareerElementSet<GCareerTrack> mTracks;
    unsigned int mMoviePlayed = 0;
};

// The career singleton: progress and which play-once movies were shown.
// Interim: the played movies are remembered by name hash in a small table.
#pragma once

class GCareer {
public:
    static constexpr int kMaxMovies = 32;
    static void Init();
    static GCareer* Get();
    // True when the movie may still play (it has not been marked played).
    bool CheckPlayOnceMovieRegister(const char* movie) const;
    void MarkMoviePlayed(const char* movie);

    unsigned int mPlayedMovies[kMaxMovies] = {};
    int mNumPlayedMovies = 0;
};

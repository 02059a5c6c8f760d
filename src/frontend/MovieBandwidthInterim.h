// Whether the movie player takes the frame: the renderer draws no world
// while a movie plays.
// Interim: the movie player's status stands for its playing state until
// the movie player is built.
#pragma once

#include "frontend/MoviePlayerInterim.h"

// The status the player enters once its first frame is shown.
constexpr int kMovieStatusStarted = 5;

inline bool GiveTheMoviePlayerBandwidth() { return gMoviePlayer != nullptr && gMoviePlayer->IsMoviePlaying(); }
// Interim: the player shows its first frame as soon as it plays.
inline int MoviePlayerStatus()
{
    return gMoviePlayer != nullptr && gMoviePlayer->IsMoviePlaying() ? kMovieStatusStarted : 0;
}

// One full-screen movie over the paused race: the flow pushes the movie
// screen, accept skips it (always allowed), and the flow ends once the movie
// screen has left, ended or skipped.
#pragma once

#include "frontend/flows/FEStateManager.h"

class FEMoviesStateManager : public FEStateManager {
public:
    enum eMovieState : int {
        MOVIE_STATE_PLAYING = 0,
        MOVIE_STATE_DONE = 1,
    };

    // A null movie plays the name the movie screen was given last.
    FEMoviesStateManager(FEStateManager* parent, const char* movie, bool canSkip);

    void Start() override;
    void HandlePadAccept() override;
    void HandleMovieComplete() override;
    void HandleStateChange() override;

    const char* mMovieName;  // not owned
};

// The in-race movie flow: see FEMoviesStateManager.h.
#include "frontend/flows/FEMoviesStateManager.h"

#include "host/vi/VI.h"

FEMoviesStateManager::FEMoviesStateManager(FEStateManager* parent, const char* movie, bool canSkip)
    : FEStateManager(parent), mMovieName(movie)
{
    SetCanSkipMovie(canSkip);
}

void FEMoviesStateManager::Start() { PushMovie(mMovieName, MOVIE_STATE_PLAYING, true); }

// A skip takes the same path as a movie that ran to its end.
void FEMoviesStateManager::HandlePadAccept()
{
    if (GetCanSkipMovie()) HandleMovieComplete();
}

void FEMoviesStateManager::HandleMovieComplete()
{
    // Dimming is switched back on even when the state test below fails. That test keeps a repeated
    // completion from popping the movie screen twice.
    VIEnableDimming(TRUE);
    if (mCurState == MOVIE_STATE_PLAYING) PopForward(MOVIE_STATE_DONE);
}

void FEMoviesStateManager::HandleStateChange()
{
    if (mCurState == MOVIE_STATE_DONE) Exit(true);
}

// The object `new MovieClip()` makes: a plain object of its own kind, so that
// the type and class tests see a movie clip's class object.
#pragma once

#include "fyt/value/FytObject.h"

class FytMovieClip : public FytObject {
public:
    FytMovieClip() : FytObject(FytVFT_MovieClip, 8) {}
    ~FytMovieClip() override {}
};

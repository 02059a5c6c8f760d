// The source of the built-in filter movie, and the program source that
// carries its two images (src/fyt/movie/FytFilterMovieData.cpp).
#pragma once

#include <string>

#include "lib/FytMovieWriter.h"

// The class names its sprites are exported under, in character order.
extern const char* const kFytFilterClassNames[11];

FytSourceMovie FytFilterMovieSource();
// The text of FytFilterMovieData.cpp for these images.
std::string FytFilterMovieDataSource(const FytMovieImages& images);

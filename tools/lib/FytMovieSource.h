// Reads a UI movie's text source (data/demo/ui/<movie>.json, described in
// data/demo/README.md) into the movie writer's description.
#pragma once

#include <string>

#include "lib/FytMovieWriter.h"

bool FytReadMovieSource(const std::string& jsonText, FytSourceMovie* out, std::string* error);

// Builds every data/demo/ui/*.json into FRONTEND/FytScreens/<name>.fyt and .const.
bool FytBuildDemoMovies(const std::string& srcDir, const std::string& discDir);

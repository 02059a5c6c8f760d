// Reads a UI movie's text source (data/demo/frontend/ui/<movie>.json,
// described in data/demo/README.md) into the movie writer's description and
// the shapes of its shape file.
#pragma once

#include <string>

#include <vector>

#include "lib/FytGeoWriter.h"
#include "lib/FytMovieWriter.h"

bool FytReadMovieSource(const std::string& jsonText, FytSourceMovie* out, std::string* error);
// The same, and the shape file's shapes: one for each shape character that
// gives `elements`, under the character's id.
bool FytReadMovieSource(const std::string& jsonText, FytSourceMovie* out, std::vector<FytGeoSourceShape>* shapes,
                        std::string* error);

// Builds every data/demo/frontend/ui/**.json into FRONTEND/FytScreens/, the
// folders kept: <name>.fyt and .const, and <name>.geo when a shape gives elements.
bool FytBuildDemoMovies(const std::string& srcDir, const std::string& discDir);

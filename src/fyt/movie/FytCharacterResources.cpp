// Interim: a shape's textures load with the movie's loading and timelines;
// until then a drawn shape asks for none.
#include "fyt/movie/FytMovieFormat.h"

void FytCharacter::LoadResourcesFromCharacter() {}

// A font the game gives the movie player for its text fields; the player
// only hands it back to the game's string factory.
#pragma once

#include "fyt/fytaux/ITrackedObject.h"

namespace Qx::fytaux::runtime {

class IFont : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IFont"; }
};

}  // namespace Qx::fytaux::runtime

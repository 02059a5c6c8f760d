// The race status singleton's life (interim; see GRaceStatus.h).
#include "gameplay/GRaceStatus.h"

void GRaceStatus::Init()
{
    if (fObj == nullptr) fObj = new GRaceStatus;
}

void GRaceStatus::Shutdown()
{
    delete fObj;
    fObj = nullptr;
}

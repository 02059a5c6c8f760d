// The developer tools link's start-up calls.
// Interim: the link start is in MoskInterface.h.
#include "devlink/DevLinkServices.h"

#include "devlink/MoskInterface.h"

int Mosk::HostInstanceCount = 0;

void Mosk::MoskInterface::CreateInstance()
{
    static MoskInterface link;
    mInstance = &link;
    ++HostInstanceCount;
}
bool Mosk::MoskInterface::StartMosk() { return false; }

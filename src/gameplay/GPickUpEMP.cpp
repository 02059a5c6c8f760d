// The EMP pick-up's settings that other gameplay reads.
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "gameplay/GPickUp.h"

float GPickUpEMP::GetEMPRumbleDuration()
{
    const Attrib::Gen::pickups emp(Attrib::StringToKey("emp"), 0);
    return emp.EMPHitDuration();
}

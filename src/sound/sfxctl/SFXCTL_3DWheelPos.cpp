// The side positioners' descriptors.
#include "sound/sfxctl/SFXCTL_3DWheelPos.h"

// Defines the descriptors of the four side positioners, each tying an id, a name and the parent
// SFXCTL_3DObjPos to the function that creates the object. All four sit in the player car slot,
// told apart by number; right comes first for the wheels, left first for the winds.
SndBase::TypeInfo SFXCTL_3DRightWheelPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 12), "SFXCTL_3DRightWheelPos",
                                                        &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DRightWheelPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DLeftWheelPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 13), "SFXCTL_3DLeftWheelPos",
                                                       &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DLeftWheelPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DLeftWindPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 18), "SFXCTL_3DLeftWindPos",
                                                      &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DLeftWindPos::CreateObject};
SndBase::TypeInfo SFXCTL_3DRightWindPos::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 19), "SFXCTL_3DRightWindPos",
                                                       &SFXCTL_3DObjPos::s_TypeInfo, SFXCTL_3DRightWindPos::CreateObject};

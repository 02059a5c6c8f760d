// The cinematic-camera manager (interim; see KIVManager.h).
#include "camera/KIVManager.h"

#include "core/CallLog.h"
#include "core/hash/bStringHash.h"

KIVManager TheKIVManager;

void KIVManager::Resolve() { CallLog::Record("KIVManager::Resolve"); }

void KIV::HideOverlay() {}
void KIVCompleteEventTags() {}

float KIVManager::GetNisCameraLength(unsigned int, int) { return 0.0f; }
bool KIVManager::GetNisCameraEyeAtTimeZero(unsigned int, int, KIV::Vector3*, int*) { return false; }

void KIVManager::SetGenericCameraToPlay(const char* group, int take)
{
    const bool cancel = take < 0 || group == nullptr || group[0] == '\0';
    mGenericGroup = cancel ? nullptr : group;
    mGenericTake = cancel ? -1 : take;
}

unsigned int KIVManager::GetGenericCameraKey() const { return bStringHash(mGenericGroup != nullptr ? mGenericGroup : ""); }

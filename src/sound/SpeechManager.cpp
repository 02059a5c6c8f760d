/*
 * Holds at most one pending speech request and times the silence before another can be taken.
 * AddAction compares the timer with the minimum from the settings collection, picks intro or
 * normal for the voice and raises mNewAction, while Reset drops the request. The settings are
 * looked up when a getter first needs them, so construction does no attribute lookup.
 */
#include "sound/SpeechManager.h"

namespace zyl { namespace Audio {

SpeechManager::SpeechManager() : mSettingsAttrib(static_cast<Attrib::Collection*>(nullptr), 0)
{
    mAttribInitialized = false;
    for (bool& played : mHasPlayedIntro) played = false;
    Reset();
}

// Restarts the silence as well, so DeleteAction also delays the next request. The intro flags
// survive.
void SpeechManager::Reset()
{
    mTimer = 0.0f;
    mNewAction = false;
    mCurrentAction = {eSpeechActor_Max, eSpeechActionType_Num};
}

// A request inside the minimum silence is dropped, not queued; a taken one
// replaces whatever still waits.
void SpeechManager::AddAction(eSpeechActor actor)
{
    if (actor < eSpeechActor_Male1 || actor > eSpeechActor_Female) return;
    // The bound is strict: with a minimum of 5, a timer at exactly 5 is still refused.
    if (mTimer <= GetTimeBetweenTwoSpeech()) return;
    mCurrentAction.Actor = actor;
    if (!mHasPlayedIntro[actor]) {
        mCurrentAction.ActionType = eSpeechActionType_Intro;
        mHasPlayedIntro[actor] = true;
    } else {
        mCurrentAction.ActionType = eSpeechActionType_Normal;
    }
    mTimer = 0.0f;
    mNewAction = true;
}

float SpeechManager::GetTimeBetweenTwoSpeech()
{
    EnsureAttrib();
    return mSettingsAttrib.MinTimeBetweenTwoSpeech();
}

float SpeechManager::GetCopOnScreenTime()
{
    EnsureAttrib();
    return mSettingsAttrib.OnScreenTime();
}

int SpeechManager::GetPitch()
{
    EnsureAttrib();
    return mSettingsAttrib.ForcedPitch();
}

void SpeechManager::InitAttrib()
{
    mSettingsAttrib = Attrib::Gen::copspeech(
        Attrib::FindCollection(Attrib::Gen::copspeech::ClassKey(), Attrib::StringHash32("settings")), 0);
    mAttribInitialized = true;
}

}}  // namespace zyl::Audio

// The sound system's speech manager: police radio and loud-hailer lines that
// the AI asks for during pursuits. A request is taken only after a minimum
// silence; the cop car's speech object speaks it on its next update, and the
// sound module picks the actual line.
#pragma once

#include "attrib/gen/AttribGen.h"

// The three voices; Max is none.
enum eSpeechActor : int {
    eSpeechActor_Male1 = 0,
    eSpeechActor_Male2 = 1,
    eSpeechActor_Female = 2,
    eSpeechActor_Max = 3,
};

enum eSpeechActionType : int {
    eSpeechActionType_Intro = 1,
    eSpeechActionType_Normal = 2,
    eSpeechActionType_Num = 3,
};

namespace zyl { namespace Audio {

struct sSpeechAction {
    eSpeechActor Actor;
    eSpeechActionType ActionType;
};

class SpeechManager {
public:
    SpeechManager();

    void Reset();
    void DeleteAction() { Reset(); }
    void AddAction(eSpeechActor actor);
    void Update(float dt) { mTimer += dt; }

    float GetTimeBetweenTwoSpeech();
    float GetCopOnScreenTime();
    int GetPitch();
    void InitAttrib();

    bool mNewAction;
    sSpeechAction mCurrentAction;
    bool mHasPlayedIntro[eSpeechActor_Max];
    float mTimer;
    Attrib::Gen::copspeech mSettingsAttrib;
    bool mAttribInitialized;

private:
    void EnsureAttrib()
    {
        if (!mAttribInitialized) InitAttrib();
    }
};

}}  // namespace zyl::Audio

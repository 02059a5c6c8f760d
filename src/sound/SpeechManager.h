// The sound system's speech manager: police radio lines requested by the AI.
// Interim: the requested lines are counted by actor until speech is built;
// nothing is spoken, a police car counts as seen once it has been on screen
// for the time a test or the owner sets, and the frame update does nothing.
#pragma once

// Who speaks a police radio line.
enum eSpeechActor : int {
    SPEECH_ACTOR_NONE = 0,
};

namespace zyl { namespace Audio {

class SpeechManager {
public:
    static constexpr int kMaxActors = 16;

    // Seconds a police car must have been on screen before it is talked about.
    float GetCopOnScreenTime() const { return mCopOnScreenTime; }
    // Queues a police radio line for the actor.
    void AddAction(eSpeechActor actor)
    {
        ++mNumActions;
        if (actor >= 0 && actor < kMaxActors) ++mActionsByActor[actor];
    }

    void Update(float) {}

    float mCopOnScreenTime = 2.0f;
    int mNumActions = 0;
    int mActionsByActor[kMaxActors] = {};
};

}}  // namespace zyl::Audio

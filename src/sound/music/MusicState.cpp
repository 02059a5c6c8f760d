/*
 * Names the music slot's state by a type record and has the manager create, set up and attach it
 * when the world is entered.
 */
#include "sound/music/MusicState.h"

#include "audio/mixer/DMixID.h"

namespace zyl { namespace Audio {

namespace {
constexpr int kMusicStateId = 1 << 24 | eMM_MUSIC << 16;
// The dynamic music object, which brings its controller.
constexpr int kMusicObjects = 1;
}  // namespace

CSTATE_Base::StateInfo CSTATE_Music::s_StateInfo = {kMusicStateId, "CSTATE_Music", &CSTATE_Base::s_StateInfo,
                                                    CSTATE_Music::CreateState};

CSTATE_Base* CSTATE_Music::CreateState(unsigned int allocatorIndex)
{
    return CreateSndState<CSTATE_Music>(allocatorIndex);
}

void CSTATEMGR_Music::EnterWorld(eSndGameMode)
{
    CSTATE_Base* state = CSTATEMGR_Base::CreateState(0, 1);
    if (state != nullptr) {
        state->Setup(kMusicObjects);
        state->Attach(nullptr);
    }
    // Set even when no state could be made; the slot then stays without a music object.
    bIsInitialized = true;
}

}}  // namespace zyl::Audio

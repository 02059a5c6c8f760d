// Saved inputs: everything that reaches the simulation (input words, movie
// loads, frame ticks) recorded as a stream of records for automated tests,
// and such a stream played back in place of live input.
//
// A record starts on a 4-byte boundary with its tick (milliseconds, host
// order), then the kind byte K at offset 4. An input word is stored natively,
// so its lowest byte is K:
//   K & 3 == 0 or 1  input word; a stick word (type 501/502) is followed by
//                    its 16-byte analog sample                    8 or 24 bytes
//   K == 6           checkpoint: the movie name and its zero from offset 5,
//                    zero-padded to a multiple of 4
//   K & 15 == 3      screen grab                                  8 bytes
//   K & 15 == 7      custom: uint16 size S at offset 6, S bytes   8 + S bytes
//   K & 15 == 11     analog sample from offset 8                  24 bytes
#pragma once

#include <cstdint>

#include "fyt/FytInitParms.h"
#include "fyt/value/QxString.h"

// Kind bytes of the records that are not input words.
constexpr unsigned char kFytSavedInputKindScreenGrab = 3;
constexpr unsigned char kFytSavedInputKindCheckpoint = 6;
constexpr unsigned char kFytSavedInputKindCustom = 7;
constexpr unsigned char kFytSavedInputKindAnalogSample = 11;
// A checkpoint keeps its kind byte, the name and its zero in 255 bytes.
constexpr unsigned kFytSavedInputMaxCheckpointBody = 255;

struct FytSavedInputRecord {
    uint32_t nTick;
    uint32_t nWord;
};

struct SavedInputPlayback {
    FytSavedInputRecord* pSavedInputs = nullptr;
    FytSavedInputRecord* pCurSavedInput = nullptr;
    int nInputFileSize = 0;
    unsigned nCurTick = 0;
};

struct FytFileSavedInputState {
    enum State {
        Invalid = 0,
        ExpectedBySavedInputButUnavailable = 1,
        LoadedButNotAtCheckpoint = 2,
        ReadyToBeLinked = 3,
        Linked = 4
    };
    QxStringC mName;
    State mState = Invalid;
};

// Keeps playback in step with movies that load asynchronously.
class FytSavedInputCheckpoints {
public:
    static constexpr int kCapacity = 16;

    // Playback reached the moment a movie was attached when recording.
    void Checkpoint(const char* name);
    // The loader linked a movie during playback.
    void FileLoaded(const char* name);
    bool CanContinueSavedInputs() const;
    void AllLinked();
    void updateState(const char* name, FytFileSavedInputState::State lookFor, FytFileSavedInputState::State setTo,
                     FytFileSavedInputState::State ifNotFound);
    bool allStatesAre2(FytFileSavedInputState::State s0, FytFileSavedInputState::State s1) const;

private:
    FytFileSavedInputState* Find(const char* name);
    void Add(const char* name, FytFileSavedInputState::State state);

    FytFileSavedInputState mPending[kCapacity];
    int mnPending = 0;
};

extern int gbSavedInputsEnabled;
extern SavedInputPlayback gSIPlayback;
extern FytSavedInputCheckpoints* gpSavedInputCheckpoints;

// Recording on or off; the tick counter starts again at 0.
void FytDebugEnableSavedInputs(int enable);
// Plays `size` bytes of records; they must stay valid until playback ends.
void FytDebugPlaySavedInputs(FytSavedInputRecord* records, int size);

bool FytSavedInputPlaybackActive();
// Stands in for the update's normal work while a stream plays.
void FytSavedInputPlaybackStep(unsigned deltaTime, FytAnimLevelE eAnimLevels);
// After an update that ran a frame while recording.
void FytSavedInputScreenGrab();
// A movie attached to a clip while recording; false (nothing recorded) when
// its name does not fit in a checkpoint record.
bool FytSavedInputWriteCheckpoint(const char* name);
void FytSavedInputCheckpointsCreate();
void FytSavedInputCheckpointsDestroy();

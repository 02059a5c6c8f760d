// The general banner of "FeChyron.fng" and the music banner of
// "QX_TRAX.fng" (and "Chyron_IG.fng"), each built in a block reserved once at
// start-up, so that showing one never allocates a screen.
#pragma once

#include "menus/ingame/FeChyronBase.h"

class FeChyron : public FeChyronBase {
public:
    explicit FeChyron(ScreenConstructorData* sd) : FeChyronBase(sd, 0.0f) {}
    // Reserves the screen's block; a second call is fatal.
    static void Initialize();
    // Takes the banner down when it is up.
    static void Dismiss();
    static inline void* ChyronScreenPtr = nullptr;
};

struct FeMusicChyronMessage : bTNode<FeMusicChyronMessage> {
    explicit FeMusicChyronMessage(const char* text);
    char mText[FeChyronMessage::kTextSize];
};

class FeMusicChyron : public FeChyronBase {
public:
    explicit FeMusicChyron(ScreenConstructorData* sd) : FeChyronBase(sd, 5.0f) {}
    ~FeMusicChyron() override { mMusicMessageQueue.DeleteAllElements(); }
    static void Initialize();
    static void Dismiss();
    static inline void* MusicChyronScreenPtr = nullptr;

    // Names the track on the banner: one message on each queue.
    void QueueMusicMessage(const char* text, float displayTime);
    void Show() override;

    bTList<FeMusicChyronMessage> mMusicMessageQueue;
};

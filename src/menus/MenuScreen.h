// The game-side controller of one loaded package: turns the package's
// messages into reports to the front-end flows, plays its menu sounds, runs
// its text-scramble effect and sets its button prompts.
#pragma once

#include "frontend/ScreenFactory.h"
#include "sound/MenuSoundTriggers.h"

class FEObject;
class FEStringRandomizer;

// Set once the nunchuck hint has been shown; prompts then tell every package which controller is in use.
extern bool bNunchuckMessageShown;

class MenuScreen {
public:
    explicit MenuScreen(ScreenConstructorData* sd);
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;
    virtual ~MenuScreen();
    virtual void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2);
    virtual void SetInitialOption(int) {}
    virtual void SetInitialOptionUsingDescHash(int) {}
    virtual bool CanStartRandomizingStrings() const { return true; }

    void BaseNotify(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2);
    virtual void BaseNotifySound(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2);
    zyl::Audio::FeSoundInfo GetSoundInfoFromFEMsg(unsigned int Message) const;
    void TerminateStringRandomizerSound();
    void RefreshButtonCalloutTextures();
    // Whether the screen still stands. A screen hands itself to texture loads
    // whose callbacks may arrive after it has been popped: they ask first.
    static bool IsLive(const MenuScreen* screen);

    const char* PackageFilename;
    ScreenConstructorData ConstructData;
    FEStringRandomizer* pStringRandomizer = nullptr;
    bool mStartedRandomizingSound;

private:
    void TrackPadPort(unsigned long controlMask);
    // The screens standing, newest first.
    static inline MenuScreen* sLiveScreens = nullptr;
    MenuScreen* mNextLive = nullptr;
    MenuScreen* mPrevLive = nullptr;
    void QueueSound(const char* name);
};

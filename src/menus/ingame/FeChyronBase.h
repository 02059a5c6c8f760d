// The banner that scrolls a short message along the edge of the screen, with
// a status icon beside it: the message queue, its timing and the icon cycle.
#pragma once

#include "core/Timer.h"
#include "core/list/bList.hpp"
#include "menus/FEWidget.h"
#include "menus/MenuScreen.h"

enum eChyronType {
    CHYRON_NONE = 0,
    CHYRON_CONNECTING = 0x1,
    CHYRON_DISCONNECTED = 0x2,
    CHYRON_MESSAGE = 0x4,
    CHYRON_GAME = 0x8,
    CHYRON_CHAT = 0x10,
    CHYRON_NO_CHAT = 0x20,
    CHYRON_REWARD = 0x40,
    CHYRON_MAX = 0x80,
};

struct FeChyronMessage : bTNode<FeChyronMessage> {
    static constexpr int kTextSize = 300;
    // Texts longer than the message holds are cut.
    FeChyronMessage(const char* text, float displayTime, eChyronType type);
    char mText[kTextSize];
    float mDisplayTime;  // seconds
    eChyronType mType;
};

class FeChyronBase : public MenuScreen {
public:
    FeChyronBase(ScreenConstructorData* sd, float delayLength);
    ~FeChyronBase() override;
    // The screens live in memory reserved at start-up, which stays theirs.
    static void operator delete(void*) noexcept {}

    // Only the package manager's per-frame tick.
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                             unsigned long Param2) override;
    virtual void Show();
    virtual void SetIcon(eChyronType type);
    void CycleIcon();
    void QueueMessage(const char* text, float displayTime, eChyronType type);

    bTList<FeChyronMessage> mMessageQueue;
    int mIcons;
    eChyronType mCurrentIcon;
    Timer mDelayTimer;
    Timer mQueueTimer;
    Timer mIconCycleTimer;
    float mDelayLength;
    float mCurrDisplayLength;
    bool mShowingChyron;
    bool mIconRemoved;
    FEObject* m_pLastIcon;
    FEAnimatedTextWidget mAnimatedTextWidget;
};

// Seconds from the timer's moment to now on the real-time clock.
float ChyronSecondsSince(const Timer& timer);

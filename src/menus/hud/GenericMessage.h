// The HUD's message board: two-line messages (header and body, with an
// optional icon) in a primary and a secondary placement, two queued slots
// each with a priority rule, and quick messages printed straight into the
// primary texts.
#pragma once

#include "menus/hud/HudElementInterim.h"
#include "menus/hud/HudTypes.h"

enum MESSAGE_STATE {
    MESSAGE_STATE_NONE = 0,
    MESSAGE_STATE_PENDING = 1,
    MESSAGE_STATE_RUNNING = 2,
    MESSAGE_STATE_LOOPING = 3,
};

struct GenericMessageData {
    char mString[96] = {};
    unsigned int mIcon = 0;
    unsigned int mScript = 0;
    MESSAGE_MODE mMode = MESSAGE_MODE_NONE;
    MESSAGE_PLACEMENT mPlacement = MESSAGE_PLACEMENT_NONE;
    MESSAGE_STATE mState = MESSAGE_STATE_NONE;
    MESSAGE_PRIORITY mPriority = MESSAGE_PRIORITY_NONE;
    FEObject* mFlasherObj = nullptr;
};

// Splits at the first newline, else at the first "^": the header before it,
// the body after it; without a separator the body is empty. Both are cut to
// their buffers.
void GetSeparateHeaderBodyStrings(const char* text, int size, char* header, int headerSize, char* body, int bodySize);

class GenericMessage : public HudElement {
public:
    static constexpr int mMaxNumPrimaryMessages = 2;
    static constexpr int mMaxNumSecondaryMessages = 2;

    explicit GenericMessage(const char* package);

    void Update(IPlayer* player) override;
    void StartNewMode(IPlayer* player, int raceType) override;

    bool RequestGenericMessage(const char* text, unsigned int iconHash, unsigned int scriptHash, MESSAGE_MODE mode,
                               MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority);
    void HideLoopingGenericMessage(MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority);
    bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT placement);
    bool ShowQuickMessage(const char* text, MESSAGE_MODE mode, MESSAGE_PRIORITY priority);
    void HideQuickMessage(MESSAGE_PRIORITY priority);
    void FlushGenericMessages(MESSAGE_PLACEMENT placement) { ClearPlacement(placement); }

    int GetMaxNumMessages(MESSAGE_PLACEMENT) const { return 2; }
    GenericMessageData* GetWhichMessage(MESSAGE_PLACEMENT placement, int index);
    GenericMessageData* GetLoopingMessageData(MESSAGE_PLACEMENT placement);
    GenericMessageData* GetRunningMessageData(MESSAGE_PLACEMENT placement);
    GenericMessageData* GetWritableMessageData(MESSAGE_MODE mode, MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority);
    FEObject* GetFlasher(MESSAGE_MODE mode, MESSAGE_PLACEMENT placement) const;

    FEObject* mMessagePrimaryOne;
    FEObject* mHeaderPrimaryOne;
    FEObject* mBodyPrimaryOne;
    FEObject* mIconPrimaryOne;
    FEObject* mIconBackingPrimaryOne;
    FEObject* mIconMasterPrimaryOne;
    FEObject* mMessageSecondaryOne;
    FEObject* mHeaderSecondaryOne;
    FEObject* mBodySecondaryOne;
    FEObject* mIconSecondaryOne;
    FEObject* mIconBackingSecondaryOne;
    FEObject* mIconMasterSecondaryOne;
    MESSAGE_PRIORITY mQuickMessagePriority = MESSAGE_PRIORITY_NONE;
    GenericMessageData mPrimaryMessages[mMaxNumPrimaryMessages];
    GenericMessageData mSecondaryMessages[mMaxNumSecondaryMessages];

private:
    GenericMessageData* Slots(MESSAGE_PLACEMENT placement);
    void ClearPlacement(MESSAGE_PLACEMENT placement);
    void UpdatePlacement(MESSAGE_PLACEMENT placement);
    void StartMessage(GenericMessageData& message);
    bool IsQuickMessageShown() const;
};

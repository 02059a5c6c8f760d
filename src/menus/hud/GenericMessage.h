// The HUD's message board: two-line messages (header and body, with an
// optional icon) in a primary and a secondary placement, two queued slots
// each with a priority rule, and quick messages printed straight into the
// primary texts.
#pragma once

#include "menus/hud/HudElement.h"
#include "menus/hud/HudTypes.h"
#include "sim/interfaces/IGenericMessage.h"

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

class GenericMessage : public HudElement, public IGenericMessage {
public:
    static constexpr int mMaxNumPrimaryMessages = 2;
    static constexpr int mMaxNumSecondaryMessages = 2;

    // Adds IGenericMessage to the HUD object `hud`.
    GenericMessage(const char* package, UCOM::Object* hud);

    void Update(IPlayer* player) override;
    void StartNewMode(IPlayer* player, int raceType) override;

    bool RequestGenericMessage(const char* text, unsigned int iconHash, unsigned int scriptHash, MESSAGE_MODE mode,
                               MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) override;
    void HideLoopingGenericMessage(MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) override;
    bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT placement) override;
    // The text is looked for as its translation when it names a localised string.
    bool IsGenericMessageVisible(MESSAGE_PLACEMENT placement, const char* text) override;
    bool ShowQuickMessage(const char* text, MESSAGE_MODE mode, MESSAGE_PRIORITY priority) override;
    void HideQuickMessage(MESSAGE_PRIORITY priority) override;
    void FlushGenericMessages(MESSAGE_PLACEMENT placement) override { ClearPlacement(placement); }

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

// The HUD's generic and quick text messages.
#pragma once

#include "core/com/UCOM.h"
#include "menus/hud/HudTypes.h"

// Shows and hides HUD texts. Generic messages are addressed by placement and priority, with an
// icon and a script given as hashes; quick messages have no placement, so they go through their
// own show and hide calls.
class IGenericMessage : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IGenericMessage"; }
    explicit IGenericMessage(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IGenericMessage() override {}

    // The result is a bool, so do not take the message as shown without checking it.
    virtual bool RequestGenericMessage(const char* text, unsigned int iconHash, unsigned int scriptHash, MESSAGE_MODE mode,
                                       MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) = 0;
    virtual void HideLoopingGenericMessage(MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) = 0;
    virtual bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT placement) = 0;
    virtual bool IsGenericMessageVisible(MESSAGE_PLACEMENT placement, const char* text) = 0;
    virtual bool ShowQuickMessage(const char* text, MESSAGE_MODE mode, MESSAGE_PRIORITY priority) = 0;
    virtual void HideQuickMessage(MESSAGE_PRIORITY priority) = 0;
    virtual void FlushGenericMessages(MESSAGE_PLACEMENT placement) = 0;
};

// The HUD message board and quick messages.
#include "menus/hud/GenericMessage.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/localization/Localization.h"

namespace {
// Requests are stored as pending messages in two slots for each placement, and Update later starts
// them, restarts loops whose script has ended and empties slots whose script is done. At most one
// message in a placement is running or looping, and the priorities decide who is replaced and who
// starts first. Quick messages use no slots: they print straight into the primary header and body,
// so they and a primary message overwrite each other's text. Scripts are named by the upper-case
// hash made here.
unsigned int Script(const char* name) { return FEHashUpper(name); }

// Copies at most size - 1 characters and adds the terminator: 10 characters into a buffer of 5
// leave 4. A negative length gives an empty text, and a buffer without room is not touched. The
// source needs no terminator within the length.
void CopyText(char* out, int size, const char* text, int length)
{
    if (size <= 0) return;
    int n = length < size - 1 ? length : size - 1;
    if (n < 0) n = 0;
    std::memcpy(out, text, static_cast<size_t>(n));
    out[n] = '\0';
}

void PrintText(FEObject* object, const char* text)
{
    // The text goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    if (object != nullptr) FE::String::Printf(object, "%s", text);
}
}  // namespace

void GetSeparateHeaderBodyStrings(const char* text, int size, char* header, int headerSize, char* body, int bodySize)
{
    // The search stays within size, so the text need not be terminated inside it.
    const int length = static_cast<int>(strnlen(text, static_cast<size_t>(size > 0 ? size : 0)));
    const char* separator = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(length)));
    // A newline wins even when a "^" comes earlier: "A^B\nC" splits into "A^B" and "C".
    if (separator == nullptr) separator = static_cast<const char*>(std::memchr(text, '^', static_cast<size_t>(length)));
    if (separator == nullptr) {
        CopyText(header, headerSize, text, length);
        CopyText(body, bodySize, "", 0);
        return;
    }
    const int before = static_cast<int>(separator - text);
    CopyText(header, headerSize, text, before);
    // The separator belongs to neither part: "AB\nCDE" has length 6 and 2 characters before the
    // separator, which leaves 3 for the body.
    CopyText(body, bodySize, separator + 1, length - before - 1);
}

GenericMessage::GenericMessage(const char* package, UCOM::Object* hud)
    : HudElement(package, HUD_GENERIC_MESSAGE), IGenericMessage(hud)
{
    auto find = [package](const char* name) { return FE::Object::FindObject(package, bStringHash(name)); };
    mMessagePrimaryOne = RegisterGroup(bStringHash("GENERICMESSAGEPRIMARY1"));
    mHeaderPrimaryOne = find("HEADER1");
    mBodyPrimaryOne = find("SUBHEADER_1");
    mIconPrimaryOne = find("FLASHER_ICON1");
    mIconBackingPrimaryOne = find("MAINFLASHER_PULSE1");
    mIconMasterPrimaryOne = find("MASTER_FLASHER_ICON_GROUP");
    mMessageSecondaryOne = RegisterGroup(bStringHash("GENERICMESSAGESECONDARY1"));
    mHeaderSecondaryOne = find("HEADERSECONDARY1");
    mBodySecondaryOne = find("SUBHEADERSECONDARY_1");
    mIconSecondaryOne = find("FLASHER_ICON2");
    mIconBackingSecondaryOne = find("MAINFLASHER_PULSE2");
    mIconMasterSecondaryOne = find("SECONDARY_FLASHER_ICON_GROUP");
}

// Every placement other than primary uses the secondary slots.
GenericMessageData* GenericMessage::Slots(MESSAGE_PLACEMENT placement)
{
    return placement == MESSAGE_PLACEMENT_PRIMARY ? mPrimaryMessages : mSecondaryMessages;
}

GenericMessageData* GenericMessage::GetWhichMessage(MESSAGE_PLACEMENT placement, int index)
{
    if (placement == MESSAGE_PLACEMENT_PRIMARY) {
        bAssert(index < mMaxNumPrimaryMessages);
    } else {
        bAssert(index < mMaxNumSecondaryMessages);
    }
    // The 2 stands for both slot limits, as it does in the loops over the slots and in the "1 - i"
    // of UpdatePlacement. A change to either limit must reach all of them.
    if (index < 0 || index >= 2) return nullptr;
    return &Slots(placement)[index];
}

// The first hit is enough, because UpdatePlacement starts nothing while the other slot is running
// or looping.
GenericMessageData* GenericMessage::GetLoopingMessageData(MESSAGE_PLACEMENT placement)
{
    for (int i = 0; i < 2; ++i)
        if (Slots(placement)[i].mState == MESSAGE_STATE_LOOPING) return &Slots(placement)[i];
    return nullptr;
}

GenericMessageData* GenericMessage::GetRunningMessageData(MESSAGE_PLACEMENT placement)
{
    for (int i = 0; i < 2; ++i)
        if (Slots(placement)[i].mState == MESSAGE_STATE_RUNNING) return &Slots(placement)[i];
    return nullptr;
}

FEObject* GenericMessage::GetFlasher(MESSAGE_MODE mode, MESSAGE_PLACEMENT placement) const
{
    // Other modes have no group, and StartMessage then leaves the message pending.
    if (mode != MESSAGE_MODE_ONE_OFF && mode != MESSAGE_MODE_LOOP) return nullptr;
    return placement == MESSAGE_PLACEMENT_PRIMARY ? mMessagePrimaryOne : mMessageSecondaryOne;
}

// Picks the slot that a new request may overwrite, or null if it has to be refused. The caller
// must fill the slot at once, since a looping message in it has by then been queued again
// elsewhere.
GenericMessageData* GenericMessage::GetWritableMessageData(MESSAGE_MODE mode, MESSAGE_PLACEMENT placement,
                                                           MESSAGE_PRIORITY priority)
{
    if (GenericMessageData* looping = GetLoopingMessageData(placement)) {
        if ((mode == MESSAGE_MODE_ONE_OFF || mode == MESSAGE_MODE_LOOP) && priority >= looping->mPriority) {
            // The looping message makes way and queues itself again, to come back afterwards.
            looping->mState = MESSAGE_STATE_RUNNING;
            char text[sizeof(looping->mString)];
            std::memcpy(text, looping->mString, sizeof(text));
            // The nested request must not find this slot again. Marked as running, it is neither
            // looping, pending nor empty, so only the other slot can be chosen; still marked as
            // looping, it would match its own priority and recurse without end. If the other slot
            // can't be taken, the looping message does not come back.
            RequestGenericMessage(text, looping->mIcon, looping->mScript, looping->mMode, looping->mPlacement,
                                  looping->mPriority);
            looping->mState = MESSAGE_STATE_LOOPING;
            return looping;
        }
        if (mode == MESSAGE_MODE_LOOP && priority == looping->mPriority) return looping;
        // While a loop is shown, a request of lower priority is refused.
        return nullptr;
    }
    GenericMessageData* found = nullptr;
    for (int i = 0; i < 2; ++i) {
        GenericMessageData& slot = Slots(placement)[i];
        // A waiting message of the same or lower priority is replaced even when the other slot is
        // empty. An empty slot is used only if no such message is found, and a running message is
        // not overwritten.
        if (slot.mState == MESSAGE_STATE_PENDING && slot.mPriority <= priority) return &slot;
        if (slot.mState == MESSAGE_STATE_NONE && found == nullptr) found = &slot;
    }
    return found;
}

// Returns false, with nothing stored, when no slot may be written. Otherwise the message is only
// queued, and Update draws it.
bool GenericMessage::RequestGenericMessage(const char* text, unsigned int iconHash, unsigned int scriptHash,
                                           MESSAGE_MODE mode, MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority)
{
    GenericMessageData* slot = GetWritableMessageData(mode, placement, priority);
    if (slot == nullptr) return false;
    // Text beyond 95 characters is cut, and null becomes an empty text.
    std::snprintf(slot->mString, sizeof(slot->mString), "%s", text != nullptr ? text : "");
    slot->mIcon = iconHash;
    slot->mScript = scriptHash;
    slot->mMode = mode;
    slot->mPlacement = placement;
    slot->mPriority = priority;
    slot->mState = MESSAGE_STATE_PENDING;
    return true;
}

void GenericMessage::Update(IPlayer*)
{
    UpdatePlacement(MESSAGE_PLACEMENT_PRIMARY);
    UpdatePlacement(MESSAGE_PLACEMENT_SECONDARY);
}

// Works in two passes: first it settles the messages already shown, then it starts at most one
// pending message. A slot freed in the first pass lets the other one start in the same update.
void GenericMessage::UpdatePlacement(MESSAGE_PLACEMENT placement)
{
    GenericMessageData* slots = Slots(placement);
    for (int i = 0; i < 2; ++i) {
        GenericMessageData& slot = slots[i];
        const bool running = FE::Object::IsScriptRunning(slot.mFlasherObj, slot.mScript);
        // A one-off message lasts as long as its script. The reset slot has no state, so the loop
        // test after it does not apply.
        if (slot.mState == MESSAGE_STATE_RUNNING && !running) slot = GenericMessageData();
        if (slot.mState == MESSAGE_STATE_LOOPING && !running) FE::Object::SetScript(slot.mFlasherObj, slot.mScript, true);
    }
    if (GetRunningMessageData(placement) != nullptr) return;
    for (int i = 0; i < 2; ++i) {
        GenericMessageData& slot = slots[i];
        if (slot.mState != MESSAGE_STATE_PENDING) continue;
        const GenericMessageData& other = slots[1 - i];
        // The running check above does not cover a looping message, so a pending one is held back
        // here.
        if (other.mState == MESSAGE_STATE_RUNNING || other.mState == MESSAGE_STATE_LOOPING) continue;
        // The higher priority starts first; with equal priorities slot 0 does.
        if (other.mState == MESSAGE_STATE_PENDING && other.mPriority > slot.mPriority) continue;
        StartMessage(slot);
        return;
    }
}

// Marks the message as shown, sets its group's script and fills in the texts and icon for its
// placement.
void GenericMessage::StartMessage(GenericMessageData& message)
{
    FEObject* group = GetFlasher(message.mMode, message.mPlacement);
    // The state is still pending here, so the next update tries again.
    if (group == nullptr) return;
    const bool primary = group == mMessagePrimaryOne;
    const bool looping = message.mMode == MESSAGE_MODE_LOOP;
    // This has to be read before the script is set. A loop whose script is already running on the
    // group, such as one that takes over from another loop, changes its texts without starting the
    // animation again.
    const bool wasRunning = looping && FE::Object::IsScriptRunning(group, message.mScript);
    // UpdatePlacement and the hiding methods reach the group through this pointer.
    message.mFlasherObj = group;
    message.mState = looping ? MESSAGE_STATE_LOOPING : MESSAGE_STATE_RUNNING;
    if (!wasRunning) FE::Object::SetScript(group, message.mScript, true);
    char header[96], body[96];
    // Both buffers are as large as mString, so neither part is cut.
    GetSeparateHeaderBodyStrings(message.mString, sizeof(message.mString), header, sizeof(header), body, sizeof(body));
    PrintText(primary ? mHeaderPrimaryOne : mHeaderSecondaryOne, header);
    PrintText(primary ? mBodyPrimaryOne : mBodySecondaryOne, body);
    const bool hasIcon = message.mIcon != 0;
    FEObject* master = primary ? mIconMasterPrimaryOne : mIconMasterSecondaryOne;
    FE::Object::SetScript(master, Script(hasIcon ? "INIT" : "HIDE"), false);
    FEObject* icon = primary ? mIconPrimaryOne : mIconSecondaryOne;
    if (hasIcon && icon != nullptr) {
        // The object may be of another type, and the cast to FEImage is valid only for image
        // types.
        if (icon->Type == FE_Image || icon->Type == FE_MultiImage)
            FE::Image::SetTextureHash(static_cast<FEImage*>(icon), message.mIcon);
        if (!FE::Object::IsScriptSet(icon, Script("SHOW"))) FE::Object::SetScript(icon, Script("SHOW"), false);
    }
    // Visibility is set with and without an icon, because the message before may have left it the
    // other way.
    FE::Object::SetVisibility(icon, hasIcon);
    FE::Object::SetVisibility(primary ? mIconBackingPrimaryOne : mIconBackingSecondaryOne, hasIcon);
}

// Matches by mode and priority in either slot, pending ones included. A loop that was queued again
// behind another message is therefore dropped as well and does not return later.
void GenericMessage::HideLoopingGenericMessage(MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority)
{
    for (int i = 0; i < 2; ++i) {
        GenericMessageData& slot = Slots(placement)[i];
        if (slot.mMode != MESSAGE_MODE_LOOP || slot.mPriority != priority || slot.mState == MESSAGE_STATE_NONE) continue;
        FE::Object::SetScript(slot.mFlasherObj, Script("HIDE"), true);
        slot = GenericMessageData();
    }
}

// Pending messages don't count, as they are not on screen yet.
bool GenericMessage::AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT placement)
{
    return GetRunningMessageData(placement) != nullptr || GetLoopingMessageData(placement) != nullptr;
}

bool GenericMessage::IsGenericMessageVisible(MESSAGE_PLACEMENT placement, const char* text)
{
    if (text == nullptr) return false;
    const unsigned int label = bStringHash(text);
    if (DoesStringExist(label)) text = GetTranslatedString(static_cast<int>(label));
    for (int i = 0; i < 2; ++i) {
        const GenericMessageData& slot = Slots(placement)[i];
        const bool shown = slot.mState == MESSAGE_STATE_RUNNING || slot.mState == MESSAGE_STATE_LOOPING;
        // The comparison takes in the terminator, so the whole text must match and not just its
        // beginning.
        if (shown && std::strncmp(slot.mString, text, sizeof(slot.mString)) == 0) return true;
    }
    return false;
}

// Drops pending messages as well as shown ones, so nothing queued earlier starts after a flush.
void GenericMessage::ClearPlacement(MESSAGE_PLACEMENT placement)
{
    for (int i = 0; i < 2; ++i) {
        GenericMessageData& slot = Slots(placement)[i];
        if (slot.mState == MESSAGE_STATE_NONE) continue;
        FE::Object::SetScript(slot.mFlasherObj, Script("HIDE"), true);
        slot = GenericMessageData();
    }
}

void GenericMessage::StartNewMode(IPlayer*, int)
{
    ClearPlacement(MESSAGE_PLACEMENT_PRIMARY);
    ClearPlacement(MESSAGE_PLACEMENT_SECONDARY);
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(bStringHash("NORMAL_POS"), pPackageName, nullptr);
}

// Judged by the header's script alone; the slots play no part.
bool GenericMessage::IsQuickMessageShown() const { return !FE::Object::IsScriptSet(mHeaderPrimaryOne, Script("HIDE")); }

bool GenericMessage::ShowQuickMessage(const char* text, MESSAGE_MODE mode, MESSAGE_PRIORITY priority)
{
    // The stored priority counts only while a text is shown. An equal priority may replace it, a
    // lower one may not.
    if (IsQuickMessageShown() && priority < mQuickMessagePriority) return false;
    bAssert(mHeaderPrimaryOne != NULL);
    if (mHeaderPrimaryOne == nullptr) return false;
    mQuickMessagePriority = priority;
    char header[96], body[96];
    GetSeparateHeaderBodyStrings(text != nullptr ? text : "", 96, header, sizeof(header), body, sizeof(body));
    PrintText(mHeaderPrimaryOne, header);
    PrintText(mBodyPrimaryOne, body);
    // Header and body are handled apart, since each has its own script. A looping message keeps an
    // OVERLAY already set. Otherwise a text in DISPLAY has that script set again, one in ENTER is
    // left to go on, and any other enters anew.
    for (FEObject* object : {mHeaderPrimaryOne, mBodyPrimaryOne}) {
        if (mode == MESSAGE_MODE_LOOP) {
            if (!FE::Object::IsScriptSet(object, Script("OVERLAY"))) FE::Object::SetScript(object, Script("OVERLAY"), true);
        } else if (FE::Object::IsScriptSet(object, Script("DISPLAY"))) {
            FE::Object::SetScript(object, Script("DISPLAY"), true);
        } else if (!FE::Object::IsScriptSet(object, Script("ENTER"))) {
            FE::Object::SetScript(object, Script("ENTER"), true);
        }
    }
    return true;
}

void GenericMessage::HideQuickMessage(MESSAGE_PRIORITY priority)
{
    // Only the priority that was shown last can hide the text, so a caller can't remove a message
    // that has since replaced its own with another priority.
    if (!IsQuickMessageShown() || priority != mQuickMessagePriority) return;
    FE::Object::SetScript(mHeaderPrimaryOne, Script("HIDE"), false);
    FE::Object::SetScript(mBodyPrimaryOne, Script("HIDE"), false);
}

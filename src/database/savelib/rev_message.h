// Building the messages the back end posts: completions, found files and
// the guideline player messages with their option texts.
#pragma once

#include "database/savelib/memcard.h"
#include "database/savelib/task.h"

namespace Plenkmc {

// Option text ids of the guideline messages.
enum : int {
    kOptYes = 40,
    kOptNo = 41,
    kOptMenuScreen = 42,
    kOptAcknowledge = 43,
    kOptRetry = 44,
    kOptDelete = 47,
    kOptContinue = 50,
    kOptContinueWithoutLoading = 52,
    kOptContinueWithoutDeleting = 53,
    kOptContinueDamaged = 54,
};

// Option text ids of the unit word after a number of blocks.
enum : int { kWordBlock = 32, kWordBlocks = 33 };

// Guideline message ids.
enum : int {
    kTrcMsgHomeLacksBlocksAtStart = 10,
    kTrcMsgHomeLacksFilesAtStart = 11,
    kTrcMsgHomeLacksBlocks = 20,
    kTrcMsgHomeLacksFiles = 21,
    kTrcMsgStorageLacksBlocks = 22,
    kTrcMsgStorageLacksFiles = 23,
    kTrcMsgEntryExists = 24,
    kTrcMsgOverwrite = 25,
    kTrcMsgSaveReady = 26,
    kTrcMsgSaving = 27,
    kTrcMsgSaveFailed = 28,
    kTrcMsgLoadFailed = 29,
    kTrcMsgReallyExit = 34,
    kTrcMsgCannotReachStorage = 35,
    kTrcMsgDeleting = 37,
    kTrcMsgDeleteFailed = 38,
    kTrcMsgEntryNotFound = 46,
    kTrcMsgConfirmDelete = 48,
    kTrcMsgStorageDamaged = 49,
    kTrcMsgLoadReady = 61,
    kTrcMsgLoading = 62,
};

// Packs up to four option text ids, the first in the lowest byte.
constexpr int MsgOptions(int first, int second = 0, int third = 0, int fourth = 0)
{
    return first | (second << 8) | (third << 16) | (fourth << 24);
}

class REVMessage : public Message {
public:
    REVMessage() : Message() {}
    virtual ~REVMessage() {}
    REVMessage(const REVMessage&) = default;
    REVMessage& operator=(const REVMessage&) = default;

    // Zeroes the record, then sets the three fields.
    void Set(LibMessage msg, TaskResult result, CardStatus status);
    void Clear() { static_cast<Message&>(*this) = Message(); }
    // A guideline message without parameters.
    void LC_msg(int msgId, int options);
    // With a number and the text of its unit word ("ds").
    void LC_msg(int msgId, int options, int number, int unitWordId);
    // With two texts, a number and the text of its unit word ("ssds").
    void LC_msg(int msgId, int options, char16_t* first, const char16_t* second, unsigned number, int unitWordId);
    // With two texts ("ss") or three ("sss"); a null text is shown empty.
    void LC_msg(int msgId, int options, const char16_t* first, const char16_t* second);
    void LC_msg(int msgId, int options, const char16_t* first, const char16_t* second, const char16_t* third);
    // Option texts from `options`, one text id per byte, lowest first.
    void _SetMsgOptions(int options);
};

// What a find produces: the message of the file found, if any.
struct FindResult {
    REVMessage msg;
};

// The option the player picked: UMSG_OPTIONn is the n-th lowest bit of the
// options offered; anything else, or a number past them, is IO_NONE.
InputOptions ConvertUmsgToOption(UserMessage answer, int offered, TaskID task);

}  // namespace Plenkmc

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

// Guideline message ids raised by the sub-tasks.
enum : int {
    kTrcMsgCannotReachStorage = 35,
    kTrcMsgStorageDamaged = 49,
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

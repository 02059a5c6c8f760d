// Message building.
#include "database/savelib/rev_message.h"

#include "database/savelib/locale.h"

namespace Plenkmc {

// Fills one record with either a completion (message, result, status) or a player text with its
// options. Set and the LC_msg overloads begin with Clear, so nothing of an earlier message
// remains; LC_msg then looks up its text, with a format string that must match the arguments
// passed, and leaves the options to _SetMsgOptions. ConvertUmsgToOption works the other way,
// turning the player's numbered answer into one of the offered option bits.
void REVMessage::Set(LibMessage msg, TaskResult result, CardStatus status)
{
    Clear();
    mMsg = msg;
    mTaskResult = result;
    mCardStatus = status;
}

void REVMessage::LC_msg(int msgId, int options)
{
    Clear();
    mMsg = LMSG_TRC;
    info.trc.mMsgId = static_cast<unsigned>(msgId);
    info.trc.mMsg = Locale::GetString(msgId, nullptr);
    _SetMsgOptions(options);
}

void REVMessage::LC_msg(int msgId, int options, int number, int unitWordId)
{
    Clear();
    mMsg = LMSG_TRC;
    info.trc.mMsgId = static_cast<unsigned>(msgId);
    const char16_t* unit = Locale::GetString(unitWordId, nullptr);
    info.trc.mMsg = Locale::GetString(msgId, "ds", number, unit);
    _SetMsgOptions(options);
}

void REVMessage::LC_msg(int msgId, int options, char16_t* first, const char16_t* second, unsigned number,
                        int unitWordId)
{
    Clear();
    mMsg = LMSG_TRC;
    info.trc.mMsgId = static_cast<unsigned>(msgId);
    const char16_t* unit = Locale::GetString(unitWordId, nullptr);
    info.trc.mMsg = Locale::GetString(msgId, "ssds", first, second, static_cast<int>(number), unit);
    _SetMsgOptions(options);
}

namespace {

const char16_t* TextOrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace

void REVMessage::LC_msg(int msgId, int options, const char16_t* first, const char16_t* second)
{
    Clear();
    mMsg = LMSG_TRC;
    info.trc.mMsgId = static_cast<unsigned>(msgId);
    info.trc.mMsg = Locale::GetString(msgId, "ss", TextOrEmpty(first), TextOrEmpty(second));
    _SetMsgOptions(options);
}

void REVMessage::LC_msg(int msgId, int options, const char16_t* first, const char16_t* second,
                        const char16_t* third)
{
    Clear();
    mMsg = LMSG_TRC;
    info.trc.mMsgId = static_cast<unsigned>(msgId);
    info.trc.mMsg = Locale::GetString(msgId, "sss", TextOrEmpty(first), TextOrEmpty(second), TextOrEmpty(third));
    _SetMsgOptions(options);
}

// Zero bytes are skipped and the rest packed together: MsgOptions(40, 41) is 0x2928, which gives
// entries 40 and 41 and a count of 2.
void REVMessage::_SetMsgOptions(int options)
{
    unsigned count = 0;
    for (int i = 0; i < 4; ++i) {
        const int id = (static_cast<unsigned>(options) >> (8 * i)) & 0xFF;
        if (!id) continue;
        info.trc.mOptions[count].mMsgId = static_cast<unsigned>(id);
        info.trc.mOptions[count].mMsg = Locale::GetString(id, nullptr);
        ++count;
    }
    info.trc.mNumOptions = count;
}

// Answers count offered bits upwards, while texts are shown in byte order, so a caller must pack
// its text ids in the order of their option bits.
InputOptions ConvertUmsgToOption(UserMessage answer, int offered, TaskID)
{
    if (answer < UMSG_OPTION1 || answer > UMSG_OPTION4) return IO_NONE;
    // Offered bits still to pass over. With 2 and 8 offered, UMSG_OPTION2 starts at 1, passes over
    // 2 and returns 8; UMSG_OPTION3 runs out of bits and gives IO_NONE.
    int wanted = answer - UMSG_OPTION1;
    for (int bit = 0; bit < 32; ++bit) {
        const int option = 1 << bit;
        if (!(offered & option)) continue;
        if (wanted-- == 0) return static_cast<InputOptions>(option);
    }
    return IO_NONE;
}

}  // namespace Plenkmc

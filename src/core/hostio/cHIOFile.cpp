// Host-I/O files: the console side of the PC tool's file protocol.
#include "core/hostio/cHIOFile.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace {

// Messages to the PC.
enum : u32 {
    MESSAGE_OPENWRITE = 24,
    MESSAGE_BLOCKSIZE = 25,
    MESSAGE_BLOCK = 26,
    MESSAGE_CLOSE = 27,
    MESSAGE_ISFILEOPEN = 31,
    MESSAGE_OPENWRITEGENNAME = 34,
    MESSAGE_OPENREAD = 35,
    MESSAGE_CRASH = 40,
};
// Messages from the PC.
constexpr s32 MESSAGE_CONTINUE = 13;
constexpr s32 MESSAGE_FILEISOPEN = 32;

const OSTime kPollTicks = OSMillisecondsToTicks(1);

// Each wait takes its own deadline, so the limit applies per step. One data block in write()
// passes six waits and may take up to 12 seconds before it ends.
OSTime Deadline()
{
    return OSGetTime() + OSMillisecondsToTicks(cHIOFile::kAnswerTimeoutMs);
}

BOOL EnumCallback(HIO2DeviceType type)
{
    // connect() loops until this is no longer -1. If several devices are reported, the last one
    // stays.
    g_HIOUsbType = type;
    return TRUE;
}

// Runs when the PC has posted mail: an acknowledgement releases the waiting
// side, anything else is kept for receive().
void MailCallback(HIO2Handle handle)
{
    // There is room for one mail only: a second one that is not an acknowledgement overwrites the
    // first if receive() has not taken it yet.
    u32 mail;
    while (!HIO2ReadMailbox(handle, &mail)) {
    }
    if (mail == u32(MESSAGE_CONTINUE)) {
        g_HIOContinue = TRUE;
    } else {
        g_HIOMailFromPC = s32(mail);
    }
}

void DisconnectCallback(HIO2Handle) {}

// Writes to the shared window, retrying until it is accepted or the time is up.
bool WriteWindow(const void* data, s32 size)
{
    // The deadline is checked only after a failed try, so at least one attempt is made. Each
    // transfer goes to offset 0 and overwrites the last one, so callers wait for the PC's
    // acknowledgement before they write again.
    const OSTime deadline = Deadline();
    while (!HIO2Write(g_HIOUsb, 0, data, size)) {
        if (OSGetTime() >= deadline) return false;
        OSSleepTicks(kPollTicks);
    }
    return true;
}

}  // namespace

// In the type, the handle and the mail slot, -1 means "none yet". The last two variables are
// volatile because MailCallback changes them while the wait loops poll them.
HIO2DeviceType g_HIOUsbType = -1;
HIO2Handle g_HIOUsb = -1;
volatile s32 g_HIOMailFromPC = -1;
volatile BOOL g_HIOContinue = FALSE;
int cHIOFile::mEnabled = 1;

cHIOFile::cHIOFile(const char* name, eFileMode mode) : mValid(false), mOpenForRead(false)
{
    // The whole block's address sits in the word before the aligned buffer.
    u8* block = new (kMemCategory_Debug, "HIO Buffer", 0) u8[kBufferSize + 35];
    // Adding 4 leaves room for the stored pointer and adding 31 rounds up to the next 32-byte
    // boundary. A block at 0x1000 gives 0x1020; one at 0x101D gives 0x1040, which uses up all 35
    // spare bytes.
    mAlignedPtr = reinterpret_cast<u8*>((reinterpret_cast<uintptr_t>(block) + 4 + 31) & ~uintptr_t(31));
    reinterpret_cast<u8**>(mAlignedPtr)[-1] = block;
    std::memset(mAlignedPtr, 0, kBufferSize);
    OpenFile(name, mode);
}

cHIOFile::~cHIOFile()
{
    // delete[] needs the address that new returned, not the aligned one, so it is read back from
    // the word in front of the buffer.
    delete[] reinterpret_cast<u8**>(mAlignedPtr)[-1];
    mAlignedPtr = nullptr;
    // Sent once, without waiting for an answer. After CloseFile() mValid is false, so the PC is
    // not told twice.
    if (mValid) HIO2WriteMailbox(g_HIOUsb, MESSAGE_CLOSE);
}

void cHIOFile::OpenFile(const char* name, eFileMode mode)
{
    switch (mode) {
    case kWrite: _openfile(name, MESSAGE_OPENWRITE); break;
    case kWriteGenName: _openfile(name, MESSAGE_OPENWRITEGENNAME); break;
    case kRead:
        mOpenForRead = true;
        _openfile(name, MESSAGE_OPENREAD);
        break;
    }
}

bool cHIOFile::connect()
{
    // Type and handle outlive the single file: later files skip both steps, and after a failed
    // open only the handle has to be opened again.
    while (g_HIOUsbType == -1) {
        if (!HIO2EnumDevices(EnumCallback)) {
            OSReport("Failed to init HIO2\n");
            return false;
        }
    }
    if (g_HIOUsb == -1) {
        g_HIOUsb = HIO2Open(g_HIOUsbType, MailCallback, DisconnectCallback);
        if (g_HIOUsb == -1) {
            OSReport("Failed to init HIO2\n");
            return false;
        }
        u32 drained;
        // Takes out mail left from before the channel was opened, so that it is not read as an
        // answer to the first request.
        HIO2ReadMailbox(g_HIOUsb, &drained);
    }
    return true;
}

int cHIOFile::sendMail(u32 message)
{
    const OSTime deadline = Deadline();
    // Success means only that the mailbox took the message. Whether the PC acted on it is learned
    // through waitContinue() or receive().
    while (!HIO2WriteMailbox(g_HIOUsb, message)) {
        OSReport("Waiting to Write %d to mailbox\n", int(message));
        if (OSGetTime() >= deadline) return 0;
        OSSleepTicks(kPollTicks);
    }
    return 1;
}

s32 cHIOFile::receive()
{
    const OSTime deadline = Deadline();
    while (g_HIOMailFromPC == -1) {
        if (OSGetTime() >= deadline) return -1;
        OSSleepTicks(kPollTicks);
    }
    // The slot is emptied once its value is copied, so the next call waits for new mail. A timeout
    // returns -1, the same value as an empty slot.
    const s32 mail = g_HIOMailFromPC;
    g_HIOMailFromPC = -1;
    return mail;
}

// Waits for the PC's acknowledgement, at most kAnswerTimeoutMs.
bool cHIOFile::waitContinue()
{
    // The flag is not cleared here. Callers clear it before they send the mail, since clearing it
    // afterwards could wipe out a quick answer and end in a timeout.
    const OSTime deadline = Deadline();
    while (!g_HIOContinue) {
        if (OSGetTime() >= deadline) return false;
        OSSleepTicks(kPollTicks);
    }
    return true;
}

bool cHIOFile::writeIntToBuf(u32 value)
{
    // Eight words fill one 32-byte cache line, so the flush below touches no neighbouring data.
    // The block is static and thus shared by all files.
    alignas(32) static u32 block[8];
    std::memset(block, 0, sizeof(block));
    block[0] = value;
    DCFlushRange(block, sizeof(block));
    return WriteWindow(block, sizeof(block));
}

void cHIOFile::_openfile(const char* name, u32 message)
{
    if (!mEnabled) {
        OSReport("cHIOFile is disabled\n");
        return;
    }
    if (!connect()) return;

    alignas(32) static char nameBuffer[1024];
    std::memset(nameBuffer, 0, sizeof(nameBuffer));
    bSafeStrCpy(nameBuffer, name, sizeof(nameBuffer));
    DCFlushRange(nameBuffer, sizeof(nameBuffer));
    g_HIOContinue = FALSE;
    // The name must be in the window before the mail announces it.
    if (WriteWindow(nameBuffer, sizeof(nameBuffer)) && sendMail(message)) {
        if (waitContinue()) {
            checkValid();
        } else {
            OSReport("PC Tool not alive.\n");
        }
    }
    // Any failed step ends here. Dropping the shared handle makes the next open go through
    // HIO2Open again.
    if (!mValid) {
        sendMail(MESSAGE_CLOSE);
        HIO2Close(g_HIOUsb);
        g_HIOUsb = -1;
    }
}

void cHIOFile::checkValid()
{
    if (!mEnabled) {
        OSReport("cHIOFile is disabled\n");
        mValid = false;
        return;
    }
    // Old mail is dropped before the question is sent, or receive() would return it at once as the
    // answer.
    g_HIOMailFromPC = -1;
    sendMail(MESSAGE_ISFILEOPEN);
    const s32 answer = receive();
    if (answer == MESSAGE_FILEISOPEN) {
        mValid = true;
    } else {
        OSReport("cHIOFile::checkValid::sendMail(MESSAGE_ISFILEOPEN) returned %d expected %d\n", int(answer),
                 int(MESSAGE_FILEISOPEN));
        mValid = false;
    }
}

void cHIOFile::write(const void* data, int size)
{
    if (!mEnabled) {
        OSReport("cHIOFile is disabled\n");
        return;
    }
    if (!mValid || mOpenForRead || data == nullptr || size <= 0) return;
    DCFlushRange(const_cast<void*>(data), u32(size));
    const u8* bytes = static_cast<const u8*>(data);
    int left = size;
    while (left > 0) {
        // Each block takes two rounds, first its size and then its bytes, each with its own
        // acknowledgement. For 10000 bytes, n is 8160 and then 1840.
        const int n = left < kMaxBlock ? left : kMaxBlock;
        std::memcpy(mAlignedPtr, bytes, n);
        g_HIOContinue = FALSE;
        if (!writeIntToBuf(u32(n)) || !sendMail(MESSAGE_BLOCKSIZE)) return;
        if (!waitContinue()) break;
        DCStoreRange(mAlignedPtr, u32(n));
        g_HIOContinue = FALSE;
        // Transfers are rounded up to 32 bytes: 1840 becomes 1856. The extra bytes are whatever
        // the buffer held, and the PC knows the true count from the size round. The largest block,
        // 8160, is already a multiple of 32.
        const s32 padded = (n + 31) & ~31;
        if (!WriteWindow(mAlignedPtr, padded) || !sendMail(MESSAGE_BLOCK)) return;
        if (!waitContinue()) break;
        bytes += n;
        left -= n;
    }
    if (left > 0) {
        // The PC tool stopped answering: the file cannot be finished.
        OSReport("PC Tool not alive.\n");
        mValid = false;
    }
}

void cHIOFile::CloseFile()
{
    if (!mEnabled) {
        OSReport("cHIOFile is disabled\n");
        return;
    }
    // Unlike the destructor, this waits for the PC to confirm. The file becomes invalid either
    // way, so later writes are dropped, while the channel stays open for other files.
    if (mValid) {
        g_HIOContinue = FALSE;
        if (sendMail(MESSAGE_CLOSE) && !waitContinue()) OSReport("PC Tool not alive.\n");
    }
    mValid = false;
}

void cHIOFile::SendWiiCrashWarning()
{
    if (!mEnabled) {
        OSReport("cHIOFile is disabled\n");
        return;
    }
    // A single try with no retry or wait, so a crash handler is not held up by the mailbox loop.
    // Without an open channel nothing is sent.
    if (g_HIOUsb != -1) HIO2WriteMailbox(g_HIOUsb, MESSAGE_CRASH);
}

/*
 * Encodes messages into a buffer the caller supplies and decodes them again, with bounds checked
 * on both sides. A writer goes through NewMsg, the Put calls and EndMsg; it holds its mutex for
 * that whole span and fills in the payload length last. A reader is loaded with received bytes,
 * then GetHeader fences the following reads into one message until DiscardMsg moves on. Failures
 * are sticky flags rather than errors from each call: an overfull writer drops the open message,
 * and a damaged reader answers zeros until it is loaded again. The list classes add a count and a
 * type tag per element on top of this.
 */
#include "devlink/link/MoskMsg.h"

#include <cstring>

namespace Mosk {

// ---- Writer ------------------------------------------------------------------

void MoskMsgWriter::InitWriter(void* memory, int size, int safeSize)
{
    // The data starts 12 bytes in, so memory of 1024 bytes holds 1012 bytes of messages.
    // MoskWiiNet::Send steps back over those 12 bytes to write its packet header.
    mpBuffer = static_cast<char*>(memory) + kPacketHeaderSize;
    mBuffSize = size - kPacketHeaderSize;
    mBufferFilledLength = 0;
    mMsgStart = 0;
    mMaxSafeSizePerMsg = safeSize;
    mInitialized = true;
    mRecordingMsg = false;
    mBufferOverFilled = false;
    mCurrentMsg.Reset();
    mOverFillMsg.Reset();
}

void MoskMsgWriter::NewMsg(int pluginId, int commandId)
{
    // Held until EndMsg or RollBackMessage, so another thread cannot mix its fields into this
    // message. One of the two must follow each NewMsg.
    if (mThreadSafety) mWriterMutex.Lock();
    mRecordingMsg = true;
    mCurrentMsg = {0, pluginId, commandId};
    mMsgStart = mBufferFilledLength;
    PutInt32(0);  // the payload length, written at the end
    PutInt32(pluginId);
    PutInt32(commandId);
}

void MoskMsgWriter::EndMsg()
{
    // Copied first because the capacity hooks may reset the buffer, and mCurrentMsg with it.
    const HeaderInfo closed = mCurrentMsg;
    if (!mBufferOverFilled) {
        // The recorded length includes the header: 5 payload bytes give 17 - 12 = 5, stored at the
        // message's start as 05 00 00 00.
        const unsigned int payload = static_cast<unsigned int>(mCurrentMsg.length - kMsgHeaderSize);
        for (int i = 0; i < 4; ++i) mpBuffer[mMsgStart + i] = static_cast<char>(payload >> (8 * i));
    } else {
        WriteCapacityExceeded(mOverFillMsg);
    }
    // After an overflow closed.length is 0, so a dropped message does not count as a large one.
    if (closed.length > mMaxSafeSizePerMsg && mBufferWarningFlag) WriteDangerousSize(closed);
    // With 1012 bytes of room and a safe size of 256, the warning comes once 756 bytes or more are
    // filled.
    if (mBuffSize - mBufferFilledLength <= mMaxSafeSizePerMsg) WriteCapacityWarning();
    mCurrentMsg.Reset();
    mRecordingMsg = false;
    if (mThreadSafety) mWriterMutex.Unlock();
}

void MoskMsgWriter::Put(const void* bytes, int n)
{
    // A field goes in whole or not at all, and one that exactly fills the buffer still fits. Once
    // a message has overflowed, its later fields are refused too, even if small enough, so no
    // message with a gap is left behind.
    if (mBufferOverFilled || WriteBufferRemaining() < n) {
        CapacityExceeded(n);
        return;
    }
    std::memcpy(mpBuffer + mBufferFilledLength, bytes, static_cast<size_t>(n));
    mBufferFilledLength += n;
    mCurrentMsg.length += n;
}

void MoskMsgWriter::PutLittle(unsigned int value, int n)
{
    char bytes[4];
    // Shifting the value, not copying its memory, gives the same bytes on any processor: 0x1234
    // with n = 2 becomes 34 12.
    for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    Put(bytes, n);
}

void MoskMsgWriter::PutFloat(float v)
{
    unsigned int bits;
    std::memcpy(&bits, &v, 4);
    PutUInt32(bits);
}

// "abc" is written as the count 4, the three letters and a zero, 8 bytes in all. Null is written
// like an empty string: count 1 and a zero.
void MoskMsgWriter::PutString(const char* text)
{
    const int n = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    PutInt32(n + 1);
    if (n > 0) Put(text, n);
    PutChar(0);
}

void MoskMsgWriter::PutBytes(const void* bytes, int offset, int count)
{
    Put(static_cast<const char*>(bytes) + offset, count);
}

void MoskMsgWriter::PutWriter(MoskMsgWriter& other)
{
    // This writer's mutex is taken before the other's, so two threads must not append the same
    // pair of writers to each other.
    MoskLock own(mWriterMutex);
    MoskLock theirs(other.mWriterMutex);
    const HeaderInfo open = mCurrentMsg;
    Put(other.mpBuffer, other.mBufferFilledLength);
    // Put added the bytes to the open message's length; putting the old header back undoes that.
    // After an overflow the header must stay as CapacityExceeded left it.
    if (!mBufferOverFilled) mCurrentMsg = open;  // the bytes are not the open message's
}

void MoskMsgWriter::ResetWriteBuffer()
{
    MoskLock lock(mWriterMutex);
    mBufferFilledLength = 0;
    mMsgStart = 0;
    mBufferOverFilled = false;
    mCurrentMsg.Reset();
    mOverFillMsg.Reset();
}

void MoskMsgWriter::RollBackMessage()
{
    // Remembered because the mutex is held only if NewMsg ran; without an open message there is
    // nothing to unlock.
    const bool wasOpen = mRecordingMsg;
    // The length covers the header too, so 132 filled bytes with a message of 12 + 20 go back to
    // 100.
    mBufferFilledLength -= mCurrentMsg.length;
    mCurrentMsg.Reset();
    mRecordingMsg = false;
    if (mThreadSafety && wasOpen) mWriterMutex.Unlock();
}

// Cuts the open message out and keeps its ids and attempted size for the hook. With 62 bytes
// written and a field of 100 refused, mOverFillMsg.length becomes 162; a further field of 4 makes
// it 166, as mCurrentMsg is by then empty. The ids are taken only the first time, before the reset
// wipes them.
void MoskMsgWriter::CapacityExceeded(int n)
{
    if (mOverFillMsg.IsReset()) mOverFillMsg = {0, mCurrentMsg.pluginId, mCurrentMsg.commandId};
    mOverFillMsg.length += mCurrentMsg.length;
    mBufferFilledLength -= mCurrentMsg.length;
    mCurrentMsg.Reset();
    mOverFillMsg.length += n;
    mBufferOverFilled = true;
}

// ---- Reader ------------------------------------------------------------------

void MoskMsgReader::InitReader(void* memory, int size, int filled)
{
    mpBuffer = static_cast<char*>(memory);
    mBufferSize = size;
    mBufferFilledLength = filled;
    mBufferCursor = 0;
    mCurrentCommandReadLength = 0;
    mExpectedCommandLength = 0;
    mMsgEnd = -1;
    mDamaged = false;
    mInitialized = true;
}

// For bytes already placed in the read buffer. The count is not checked here, so the caller must
// have kept it within mBufferSize.
void MoskMsgReader::LoadData(int count)
{
    mBufferFilledLength = count;
    mBufferCursor = 0;
    mCurrentCommandReadLength = 0;
    mExpectedCommandLength = 0;
    mMsgEnd = -1;
    mDamaged = false;
}

void MoskMsgReader::LoadData(const void* bytes, int count)
{
    if (count < 0 || count > mBufferSize) {
        LoadData(0);
        // Set after LoadData, which clears the flag.
        mDamaged = true;
        return;
    }
    std::memcpy(mpBuffer, bytes, static_cast<size_t>(count));
    LoadData(count);
}

const char* MoskMsgReader::Take(int n)
{
    ReadEventStart();
    const char* at = nullptr;
    // Comparing what is left with n, instead of adding n to the cursor, cannot overflow for a huge
    // n taken from the data. A failed read leaves the cursor where it was.
    if (!mDamaged && n >= 0 && Limit() - mBufferCursor >= n) {
        at = mpBuffer + mBufferCursor;
        mBufferCursor += n;
        mCurrentCommandReadLength += n;
    } else {
        mDamaged = true;
    }
    ReadEventEnd();
    return at;
}

unsigned int MoskMsgReader::GetLittle(int n)
{
    const char* at = Take(n);
    if (at == nullptr) return 0;
    unsigned int v = 0;
    // The step through unsigned char matters: a signed byte 0xFF would widen to 0xFFFFFFFF and
    // spoil the higher bytes.
    for (int i = 0; i < n; ++i) v |= static_cast<unsigned int>(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

HeaderInfo MoskMsgReader::GetHeader()
{
    // Lifts the previous message's limit, or the header would be read against the wrong end.
    mMsgEnd = -1;
    mCurrentCommandReadLength = 0;
    HeaderInfo header;
    header.length = GetInt32();
    header.pluginId = GetInt32();
    header.commandId = GetInt32();
    mExpectedCommandLength = header.length + kMsgHeaderSize;
    // With 40 bytes received and the cursor at 12 after the header, a length of 28 is accepted and
    // 29 is not. On refusal mMsgEnd stays -1, so DiscardMsg drops the rest.
    if (mDamaged || header.length < 0 || header.length > mBufferFilledLength - mBufferCursor) {
        mDamaged = true;  // a message longer than what arrived
        return header;
    }
    mMsgEnd = mBufferCursor + header.length;
    return header;
}

char MoskMsgReader::GetChar()
{
    const char* at = Take(1);
    return at != nullptr ? *at : 0;
}

float MoskMsgReader::GetFloat()
{
    const unsigned int bits = GetUInt32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

const char* MoskMsgReader::GetString()
{
    const int count = GetInt32();
    if (count < 1) {
        mDamaged = true;
        return "";
    }
    const char* text = Take(count);
    // The count includes the terminator, so the last byte must be zero before the pointer may be
    // used as a C string. The text is not copied and lasts only until the buffer is loaded again.
    if (text == nullptr || text[count - 1] != 0) {
        mDamaged = true;  // a string without its end
        return "";
    }
    return text;
}

const char* MoskMsgReader::GetBytes(int n) { return Take(n); }

void MoskMsgReader::DiscardMsg()
{
    // Goes to the message's end however much the handler read, so the next header is found. A
    // second call without a new header skips all that is left.
    if (mMsgEnd >= 0) mBufferCursor = mMsgEnd;
    else mBufferCursor = mBufferFilledLength;  // nothing trustworthy follows a damaged header
    mMsgEnd = -1;
    mCurrentCommandReadLength = mExpectedCommandLength;
}

// ---- Lists -------------------------------------------------------------------

void MoskListWriter::NewList(int pluginId, int commandId)
{
    InitWriter(pBufferPtr, mBufferSize, mBufferSize);
    NewMsg(pluginId, commandId);
    // Offset 24, past both headers: the place of the element count, which is known only in
    // EndList.
    pCountSpace = pBufferPtr + kPacketHeaderSize + kMsgHeaderSize;
    MoskMsgWriter::PutInt32(mListElementCount);
}

void MoskListWriter::PutBool(bool v)
{
    // Tag and value make two bytes, the smallest element. The base versions are named explicitly,
    // since the list's own would add another tag.
    PutChar(kListBool);
    MoskMsgWriter::PutBool(v);
    ++mListElementCount;
}

void MoskListWriter::PutString(const char* text)
{
    PutChar(kListString);
    MoskMsgWriter::PutString(text);
    ++mListElementCount;
}

void MoskListWriter::PutInt32(int v)
{
    PutChar(kListInt32);
    MoskMsgWriter::PutInt32(v);
    ++mListElementCount;
}

void MoskListWriter::PutUInt32(unsigned int v)
{
    PutChar(kListUInt32);
    MoskMsgWriter::PutUInt32(v);
    ++mListElementCount;
}

void MoskListWriter::EndList()
{
    if (mListElementCount == 0) return;
    const unsigned int count = static_cast<unsigned int>(mListElementCount);
    for (int i = 0; i < 4; ++i) pCountSpace[i] = static_cast<char>(count >> (8 * i));
    EndMsg();
    mListElementCount = 0;
}

MoskListReader::MoskListReader(MoskMsgReader* from, void* memory, int size, int count)
{
    InitReader(memory, size, 0);
    const char* bytes = count <= size ? from->GetBytes(count) : nullptr;
    if (bytes == nullptr) {
        from->MarkDamaged();
        MarkDamaged();
        return;
    }
    MoskMsgReader::LoadData(bytes, count);
    mListElementCount = MoskMsgReader::GetInt32();
    // Every element takes at least two bytes.
    if (mListElementCount < 0 || mListElementCount > count / 2) {
        // The bound keeps a false count from driving a caller's loop: 10 bytes allow at most 5
        // elements.
        mListElementCount = 0;
        MarkDamaged();
    }
}

bool MoskListReader::IsCorrectDataType(char tag)
{
    if (mListElementCount <= 0) return false;
    return GetChar() == tag && !IsDamaged();
}

// Leaves `out` and the element count unchanged unless tag and value were both read, so
// mListElementCount tells how many elements remain.
template <typename T, typename Read>
bool MoskListReader::TakeElement(char tag, T& out, Read read)
{
    if (!IsCorrectDataType(tag)) return false;
    const T v = read();
    if (IsDamaged()) return false;
    out = v;
    --mListElementCount;
    return true;
}

bool MoskListReader::GetBool(bool& out)
{
    return TakeElement(kListBool, out, [this] { return MoskMsgReader::GetBool(); });
}

bool MoskListReader::GetString(const char*& out)
{
    // The text points into the list's own memory, not the message it was copied from.
    return TakeElement(kListString, out, [this] { return MoskMsgReader::GetString(); });
}

bool MoskListReader::GetFloat(float& out)
{
    return TakeElement(kListFloat, out, [this] { return MoskMsgReader::GetFloat(); });
}

bool MoskListReader::GetInt32(int& out)
{
    return TakeElement(kListInt32, out, [this] { return MoskMsgReader::GetInt32(); });
}

bool MoskListReader::GetUInt32(unsigned int& out)
{
    return TakeElement(kListUInt32, out, [this] { return MoskMsgReader::GetUInt32(); });
}

}  // namespace Mosk

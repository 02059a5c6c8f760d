// The link's message encoding: every field little-endian whatever the
// console's own order, strings counted with their terminator, and typed
// lists for remote-procedure arguments and results. Writers and readers work
// in memory handed to them and never allocate.
#pragma once

#include "devlink/link/MoskMutex.h"

namespace Mosk {

struct HeaderInfo {
    int length = 0;
    int pluginId = -1;
    int commandId = -1;
    void Reset() { *this = HeaderInfo(); }
    bool IsReset() const { return length == 0 && pluginId == -1 && commandId == -1; }
};

constexpr int kMsgHeaderSize = 12;     // length, plug-in id, command id
constexpr int kPacketHeaderSize = 12;  // the transport's, in front of the data

class MoskMsgWriter {
public:
    MoskMsgWriter() = default;
    virtual ~MoskMsgWriter() = default;
    virtual void WriteCapacityWarning() {}
    virtual void WriteDangerousSize(HeaderInfo) {}
    virtual void WriteCapacityExceeded(HeaderInfo) {}

    // The first 12 bytes of `memory` stay free for the packet header.
    void InitWriter(void* memory, int size, int safeSize);
    void NewMsg(int pluginId, int commandId);
    void EndMsg();
    void PutChar(char c) { Put(&c, 1); }
    void PutBool(bool b) { PutChar(b ? 1 : 0); }
    void PutInt16(short v) { PutLittle(static_cast<unsigned short>(v), 2); }
    void PutUInt16(unsigned short v) { PutLittle(v, 2); }
    void PutInt32(int v) { PutLittle(static_cast<unsigned int>(v), 4); }
    void PutUInt32(unsigned int v) { PutLittle(v, 4); }
    void PutFloat(float v);
    void PutString(const char* text);
    void PutBytes(const void* bytes, int offset, int count);
    void PutWriter(MoskMsgWriter& other);
    void ResetWriteBuffer();
    void LockWriter() { mWriterMutex.Lock(); }
    void UnlockWriter() { mWriterMutex.Unlock(); }
    char* GetDataWriteBuffer() const { return mpBuffer; }
    int WriteBufferRemaining() const { return mBuffSize - mBufferFilledLength; }
    int WriteBufferConsumed() const { return mBufferFilledLength; }
    void RollBackMessage();
    void CapacityExceeded(int n);

    MoskMutex mWriterMutex;
    char* mpBuffer = nullptr;
    int mBuffSize = 0;
    int mMsgStart = 0;
    int mBufferFilledLength = 0;
    int mMaxSafeSizePerMsg = 0;
    bool mInitialized = false;
    bool mRecordingMsg = false;
    bool mThreadSafety = true;
    bool mBufferOverFilled = false;
    bool mBufferWarningFlag = false;
    HeaderInfo mCurrentMsg;
    HeaderInfo mOverFillMsg;

private:
    void Put(const void* bytes, int n);
    void PutLittle(unsigned int value, int n);
};

// Reads what the server sent. Every read stays inside the received bytes and,
// once a header is read, inside that message: a read past them, a string
// without its terminator or a list element of another type marks the reader
// damaged (`IsDamaged`) and answers zero, and the link drops the connection.
class MoskMsgReader {
public:
    MoskMsgReader() = default;
    virtual void ReadEventStart() {}
    virtual void ReadEventEnd() {}
    virtual ~MoskMsgReader() = default;

    void InitReader(void* memory, int size, int filled);
    void LoadData(int count);
    void LoadData(const void* bytes, int count);
    bool HasNBytes(int n) const { return mBufferFilledLength - mBufferCursor >= n; }
    bool HasUnprocessedMsg() const { return HasNBytes(1); }
    HeaderInfo GetHeader();
    char GetChar();
    bool GetBool() { return GetChar() == 1; }
    short GetInt16() { return static_cast<short>(GetLittle(2)); }
    unsigned short GetUInt16() { return static_cast<unsigned short>(GetLittle(2) & 0xFFFF); }
    int GetInt32() { return static_cast<int>(GetLittle(4)); }
    unsigned int GetUInt32() { return GetLittle(4); }
    float GetFloat();
    const char* GetString();
    const char* GetBytes(int n);
    void DiscardMsg();
    char* GetReadBuffer() const { return mpBuffer; }
    int GetReadBufferSize() const { return mBufferSize; }
    // Bytes of the current message not read yet (all received bytes outside a message).
    int MsgBytesLeft() const { return Limit() - mBufferCursor; }
    bool IsDamaged() const { return mDamaged; }
    void MarkDamaged() { mDamaged = true; }

    char* mpBuffer = nullptr;
    int mBufferSize = 0;
    int mBufferFilledLength = 0;
    int mBufferCursor = 0;
    int mCurrentCommandReadLength = 0;
    int mExpectedCommandLength = 0;
    bool mInitialized = false;

protected:
    // The next n bytes, or null (and damaged) when they were not received.
    const char* Take(int n);

private:
    unsigned int GetLittle(int n);
    int Limit() const { return mMsgEnd >= 0 ? mMsgEnd : mBufferFilledLength; }
    int mMsgEnd = -1;  // end of the message whose header was read last
    bool mDamaged = false;
};

// List element tags.
enum : char { kListBool = 1, kListString = 3, kListFloat = 4, kListInt32 = 7, kListUInt32 = 10 };

class MoskListWriter : public MoskMsgWriter {
public:
    MoskListWriter(void* memory, int size) : pBufferPtr(static_cast<char*>(memory)), mBufferSize(size) {}
    void NewList(int pluginId, int commandId);
    void PutBool(bool v);
    void PutString(const char* text);
    void PutInt32(int v);
    void PutUInt32(unsigned int v);
    void EndList();

    char* pBufferPtr;
    int mBufferSize;
    int mListElementCount = 0;
    char* pCountSpace = nullptr;
};

class MoskListReader : public MoskMsgReader {
public:
    // Copies the next `count` bytes of `from` (which moves past them) and reads
    // the element count. More than `size` bytes, or a count the bytes cannot
    // hold, damages both readers.
    MoskListReader(MoskMsgReader* from, void* memory, int size, int count);
    bool GetBool(bool& out);
    bool GetString(const char*& out);
    bool GetFloat(float& out);
    bool GetInt32(int& out);
    bool GetUInt32(unsigned int& out);
    // Consumes the next tag byte and accepts it only when it is `tag`.
    bool IsCorrectDataType(char tag);

    int mListElementCount = 0;

private:
    template <typename T, typename Read>
    bool TakeElement(char tag, T& out, Read read);
};

}  // namespace Mosk

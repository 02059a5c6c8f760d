// A buffered writer to a file on the development PC: values are gathered in
// the caller's buffer and sent to the host file when the buffer holds its
// size less 4,096 bytes, and when the writer stops.
#pragma once

class cHIOFile;

class HIOStreamWriter {
public:
    enum eOutputEndianness { TYPE_BIG_ENDIAN = 0, TYPE_LITTLE_ENDIAN = 1 };
    // Room kept free at the end of the buffer for the writes before a flush.
    static constexpr unsigned int kFlushMargin = 4096;

    // The buffer (size above kFlushMargin) stays the caller's. A host file
    // that cannot be opened is fatal.
    HIOStreamWriter(const char* fileName, void* buffer, unsigned int size);
    ~HIOStreamWriter();
    HIOStreamWriter(const HIOStreamWriter&) = delete;
    HIOStreamWriter& operator=(const HIOStreamWriter&) = delete;

    // Opens (or reopens) the named host file for writing.
    void Open(const char* fileName);
    void Start();
    // Writes the buffered bytes, if any, and closes the host file.
    void Stop();
    // Writes the buffer to the file once it holds the flush threshold.
    void Flush();

    void SetEndianness(eOutputEndianness order) { mOutputEndianness = order; }

    // Multi-byte writes take the bytes in memory order and reverse them when
    // little-endian.
    void WriteByte(unsigned char value);
    void WriteWord(const unsigned char* bytes);
    void Write4Bytes(const unsigned char* bytes);
    void Write8Bytes(const unsigned char* bytes);
    // Four bytes of the value's big-endian form, in the writer's byte order.
    void Write(const unsigned long& value);
    void Write(const float& value);
    // The characters without the terminator.
    void Write(const char* text);
    void WriteChars(const char* text);
    // One length byte (low 8 bits), then the characters without the terminator.
    void WriteBinaryString(const char* text);
    void WriteData(const char* data, unsigned int count);
    // Characters before the terminator; -1 for null.
    static int GetLength(const char* text);

    eOutputEndianness mOutputEndianness = TYPE_LITTLE_ENDIAN;
    cHIOFile* mpHioFileWriter = nullptr;
    unsigned char* mpBuf;
    unsigned int mBufSizeLimit;
    unsigned int mBufPos = 0;
    unsigned int mFilePos = 0;
    bool mDeleteBuffer = false;

private:
    void WriteOrdered(const unsigned char* bytes, unsigned int count);
    // Appends after the flush; a write longer than the headroom is sent in
    // parts rather than run past the buffer's end.
    void Append(const unsigned char* bytes, unsigned int count);
    void WriteOut();
    unsigned int mBufSize;
};

// A buffered writer to a file on the development PC: values are gathered in
// the caller's buffer and sent to the host file when the buffer is nearly full
// and when the writer stops.
// Interim: the least the start-up and audio profiler need; a failed link only
// drops the bytes (the host file does so already).
#pragma once

class cHIOFile;

class HIOStreamWriter {
public:
    enum eOutputEndianness { TYPE_BIG_ENDIAN = 0, TYPE_LITTLE_ENDIAN = 1 };
    // Room kept free at the end of the buffer for the writes before a flush.
    static constexpr unsigned int kFlushMargin = 4096;

    // The buffer (size above kFlushMargin) stays the caller's.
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
    void WriteByte(unsigned char value);
    // Four bytes in the writer's byte order.
    void Write(const unsigned long& value);
    void Write(const float& value);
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

private:
    void Write4(unsigned int bits);
    void WriteOut();
};


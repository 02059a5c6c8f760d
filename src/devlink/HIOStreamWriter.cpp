// The buffered host-file writer.
#include "devlink/HIOStreamWriter.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/hostio/cHIOFile.h"
#include "core/memory/MemoryOperators.h"

HIOStreamWriter::HIOStreamWriter(const char* fileName, void* buffer, unsigned int size)
    : mpBuf(static_cast<unsigned char*>(buffer)), mBufSizeLimit(size > kFlushMargin ? size - kFlushMargin : 0),
      mBufSize(size)
{
    bAssert(buffer != nullptr && size > kFlushMargin);
    Open(fileName);
    bAssertMsg(mpHioFileWriter->mValid && cHIOFile::mEnabled, "Opening a link to the PC File Writer failed\n");
}

HIOStreamWriter::~HIOStreamWriter() { delete mpHioFileWriter; }

void HIOStreamWriter::Open(const char* fileName)
{
    delete mpHioFileWriter;
    mpHioFileWriter = new (kMemCategory_Debug, "Debug", 0) cHIOFile(fileName, cHIOFile::kWrite);
}

void HIOStreamWriter::Start()
{
    mBufPos = 0;
    mFilePos = 0;
}

void HIOStreamWriter::WriteOut()
{
    if (mBufPos != 0 && mpHioFileWriter != nullptr) mpHioFileWriter->write(mpBuf, static_cast<int>(mBufPos));
    mBufPos = 0;
}

void HIOStreamWriter::Stop()
{
    WriteOut();
    if (mpHioFileWriter != nullptr) mpHioFileWriter->CloseFile();
}

void HIOStreamWriter::Flush()
{
    if (mBufPos >= mBufSizeLimit) WriteOut();
}

void HIOStreamWriter::Append(const unsigned char* bytes, unsigned int count)
{
    Flush();
    while (count > 0) {
        if (mBufPos == mBufSize) WriteOut();
        const unsigned int room = mBufSize - mBufPos;
        const unsigned int n = count < room ? count : room;
        std::memcpy(mpBuf + mBufPos, bytes, n);
        mBufPos += n;
        bytes += n;
        count -= n;
    }
}

void HIOStreamWriter::WriteOrdered(const unsigned char* bytes, unsigned int count)
{
    unsigned char ordered[8];
    for (unsigned int i = 0; i < count; ++i)
        ordered[i] = mOutputEndianness == TYPE_LITTLE_ENDIAN ? bytes[count - 1 - i] : bytes[i];
    Append(ordered, count);
}

void HIOStreamWriter::WriteByte(unsigned char value) { Append(&value, 1); }
void HIOStreamWriter::WriteWord(const unsigned char* bytes) { WriteOrdered(bytes, 2); }
void HIOStreamWriter::Write4Bytes(const unsigned char* bytes) { WriteOrdered(bytes, 4); }
void HIOStreamWriter::Write8Bytes(const unsigned char* bytes) { WriteOrdered(bytes, 8); }

namespace {
// The value's bytes most significant first, as the console held them.
void BigEndianBytes(unsigned int value, unsigned char* out)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}
}  // namespace

void HIOStreamWriter::Write(const unsigned long& value)
{
    unsigned char bytes[4];
    BigEndianBytes(static_cast<unsigned int>(value), bytes);
    Write4Bytes(bytes);
}

void HIOStreamWriter::Write(const float& value)
{
    unsigned int bits;
    std::memcpy(&bits, &value, sizeof(bits));
    unsigned char bytes[4];
    BigEndianBytes(bits, bytes);
    Write4Bytes(bytes);
}

void HIOStreamWriter::Write(const char* text) { WriteChars(text); }

void HIOStreamWriter::WriteChars(const char* text)
{
    const int length = GetLength(text);
    if (length > 0) Append(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(length));
}

int HIOStreamWriter::GetLength(const char* text) { return text == nullptr ? -1 : static_cast<int>(std::strlen(text)); }

void HIOStreamWriter::WriteBinaryString(const char* text)
{
    WriteByte(static_cast<unsigned char>(GetLength(text)));
    WriteChars(text);
}

void HIOStreamWriter::WriteData(const char* data, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) WriteByte(static_cast<unsigned char>(data[i]));
}

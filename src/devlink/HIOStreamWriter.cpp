// The buffered host-file writer (interim; see HIOStreamWriter.h).
#include "devlink/HIOStreamWriter.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/hostio/cHIOFile.h"

HIOStreamWriter::HIOStreamWriter(const char* fileName, void* buffer, unsigned int size)
    : mpBuf(static_cast<unsigned char*>(buffer)), mBufSizeLimit(size > kFlushMargin ? size - kFlushMargin : 0)
{
    bAssert(buffer != nullptr && size > kFlushMargin);
    Open(fileName);
}

HIOStreamWriter::~HIOStreamWriter() { delete mpHioFileWriter; }

void HIOStreamWriter::Open(const char* fileName)
{
    delete mpHioFileWriter;
    mpHioFileWriter = new cHIOFile(fileName, cHIOFile::kWrite);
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

void HIOStreamWriter::WriteByte(unsigned char value)
{
    Flush();
    mpBuf[mBufPos++] = value;
}

void HIOStreamWriter::Write4(unsigned int bits)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = mOutputEndianness == TYPE_LITTLE_ENDIAN ? 8 * i : 8 * (3 - i);
        WriteByte(static_cast<unsigned char>(bits >> shift));
    }
}

void HIOStreamWriter::Write(const unsigned long& value) { Write4(static_cast<unsigned int>(value)); }

void HIOStreamWriter::Write(const float& value)
{
    unsigned int bits;
    std::memcpy(&bits, &value, sizeof(bits));
    Write4(bits);
}

int HIOStreamWriter::GetLength(const char* text) { return text == nullptr ? -1 : static_cast<int>(std::strlen(text)); }

void HIOStreamWriter::WriteBinaryString(const char* text)
{
    const int length = GetLength(text);
    WriteByte(static_cast<unsigned char>(length));
    if (length > 0) WriteData(text, static_cast<unsigned int>(length));
}

void HIOStreamWriter::WriteData(const char* data, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) WriteByte(static_cast<unsigned char>(data[i]));
}

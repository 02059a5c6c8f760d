// The audio profiler's output writer.
#include "devlink/QVAudioProfileStreamWriter.h"

#include <cstdint>
#include <cstring>

namespace {
// The value's bytes as the console held them in memory, most significant first.
template <typename T>
void ConsoleOrder(const T& value, unsigned char* out)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned int i = 0; i < sizeof(T); ++i) out[i] = bytes[sizeof(T) - 1 - i];
}
}  // namespace

QVAudioProfileStreamWriter::QVAudioProfileStreamWriter(const char* fileName, void* buffer, unsigned int size)
    : mStreamWriter(fileName, buffer, size)
{
    mStreamWriter.SetEndianness(HIOStreamWriter::TYPE_BIG_ENDIAN);
}

void QVAudioProfileStreamWriter::WriteMetric(const void* value)
{
    unsigned char bytes[4];
    ConsoleOrder(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value)), bytes);
    mStreamWriter.Write4Bytes(bytes);
}

void QVAudioProfileStreamWriter::WriteMetric(const unsigned int& value)
{
    unsigned char bytes[4];
    ConsoleOrder(value, bytes);
    mStreamWriter.Write4Bytes(bytes);
}

void QVAudioProfileStreamWriter::WriteMetric(const int& value)
{
    unsigned char bytes[4];
    ConsoleOrder(value, bytes);
    mStreamWriter.Write4Bytes(bytes);
}

void QVAudioProfileStreamWriter::WriteMetric(const float& value)
{
    unsigned char bytes[4];
    ConsoleOrder(value, bytes);
    mStreamWriter.Write4Bytes(bytes);
}

void QVAudioProfileStreamWriter::WriteMetric(const double& value)
{
    unsigned char bytes[8];
    ConsoleOrder(value, bytes);
    mStreamWriter.Write8Bytes(bytes);
}

void QVAudioProfileStreamWriter::WriteElement(const char* name, unsigned char type)
{
    mStreamWriter.WriteByte(type);
    mStreamWriter.WriteBinaryString(name);
}

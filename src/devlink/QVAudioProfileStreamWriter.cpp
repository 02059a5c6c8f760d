// The audio profiler's output writer.
#include "devlink/QVAudioProfileStreamWriter.h"

QVAudioProfileStreamWriter::QVAudioProfileStreamWriter(const char* fileName, void* buffer, unsigned int size)
    : mStreamWriter(fileName, buffer, size)
{
    mStreamWriter.SetEndianness(HIOStreamWriter::TYPE_BIG_ENDIAN);
}

// The audio profiler's output stream: a host stream written big-endian, the
// console's own byte order, so that profile files read as the PC tool expects.
#pragma once

#include "devlink/HIOStreamWriter.h"
#include "sound/AudioProfile.h"

class QVAudioProfileStreamWriter : public qv::audio::profile::IStreamWriter {
public:
    // A host file that cannot be opened is fatal.
    QVAudioProfileStreamWriter(const char* fileName, void* buffer, unsigned int size);

    void Start() { mStreamWriter.Start(); }
    void Stop() { mStreamWriter.Stop(); }
    void Flush() { mStreamWriter.Flush(); }

    // Numbers take 4 bytes (a double 8), a text its characters.
    void WriteMetric(const void* value);
    void WriteMetric(const unsigned int& value);
    void WriteMetric(const int& value);
    void WriteMetric(const float& value);
    void WriteMetric(const double& value);
    void WriteMetric(const char* text) { mStreamWriter.Write(text); }
    void WriteChars(const char* text) { mStreamWriter.WriteChars(text); }
    // The type byte, then the name as a counted string.
    void WriteElement(const char* name, unsigned char type);
    void WriteString(const char* text) { mStreamWriter.WriteBinaryString(text); }
    int GetLength(const char*) { return 0; }
    void WriteByte(unsigned char value) { mStreamWriter.WriteByte(value); }
    void WriteWord(const unsigned char* bytes) { mStreamWriter.WriteWord(bytes); }
    void Write4Bytes(const unsigned char* bytes) { mStreamWriter.Write4Bytes(bytes); }

    HIOStreamWriter mStreamWriter;
};

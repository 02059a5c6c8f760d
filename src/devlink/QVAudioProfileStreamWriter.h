// The audio profiler's output: a profile stream written big-endian to a host file.
// Interim: the stream operations the profile capture needs (start, stop, close).
#pragma once

#include "devlink/HIOStreamWriter.h"
#include "sound/AudioProfile.h"

class QVAudioProfileStreamWriter : public qv::audio::profile::IStreamWriter {
public:
    QVAudioProfileStreamWriter(const char* fileName, void* buffer, unsigned int size);

    void Start() { mStreamWriter.Start(); }
    void Stop() { mStreamWriter.Stop(); }
    void Flush() { mStreamWriter.Flush(); }
    void Close() override { Stop(); }

    HIOStreamWriter mStreamWriter;
};

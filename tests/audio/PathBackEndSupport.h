// The music back end under test: voices and a factory that record what they
// were asked, and file services that serve stream files from memory.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "PathTestSupport.h"
#include "audio/path/PathTrackQVAudioCore.h"
#include "lib/MusicStreamWriter.h"

// Tests steer playback by writing current, position and length, which GetPlayStatus hands back;
// nothing advances by itself.
class FakeVoice : public Path::PathVoice {
public:
    struct PlayCall {
        double start, offset;
        void* ram;
        std::string path;
        unsigned guid;
        float expel;
    };
    float current = 0.0f;  // the request playing
    double position = 0.0, length = 0.0;
    bool expelled = false;
    // A gain of -1 means that SetGain has not been called yet.
    float gain = -1.0f, pitch = 1.0f;
    // The pause count is a balance: Pause adds one and Resume takes one away, so 0 means running.
    int paused = 0, stops = 0;
    float nextRequest = 0.0f;
    std::vector<PlayCall> plays;
    // Points at the factory's counter, because the voice deletes itself on release and could not
    // be asked afterwards.
    int* released;
    int* stopCount = nullptr;
    void* data;
    Path::PathVoice::eVoiceType type;

    FakeVoice(int* r, void* d, eVoiceType t) : released(r), data(d), type(t) {}
    // After this the pointer kept in the factory's list dangles, so a test must not touch a
    // released voice.
    void Release() override
    {
        ++*released;
        delete this;
    }
    void GetPlayStatus(float& req, double& pos, double& len) override
    {
        req = current;
        pos = position;
        len = length;
    }
    bool IsExpelled() override { return expelled; }
    void SetGain(float g) override { gain = g; }
    void SetPitch(float p) override { pitch = p; }
    void SetStretch(float) override {}
    void Pause() override { ++paused; }
    void Resume() override { --paused; }
    float Play(double start, double offset, void* ram, const char* path, unsigned guid, float expel) override
    {
        plays.push_back({start, offset, ram, path ? path : "", guid, expel});
        // Handles run 0, 1, 2 and so on for each voice. A negative nextRequest is returned
        // unchanged on every call, which stands for a refused request.
        const float r = nextRequest;
        if (r >= 0) nextRequest += 1.0f;
        return r;
    }
    void StopPlaying() override
    {
        ++stops;
        if (stopCount) ++*stopCount;
    }
};

class FakeVoiceFactory : public Path::PathVoiceFactory {
public:
    std::vector<FakeVoice*> made;
    std::vector<int> requests;
    int released = 0;
    int stopped = 0;
    bool refuse = false;
    Path::PathVoice* CreateVoice(void* data, int n, Path::PathVoice::eVoiceType type) override
    {
        if (refuse) return nullptr;
        // Recorded after the refusal check, so requests and made stay the same length.
        requests.push_back(n);
        made.push_back(new FakeVoice(&released, data, type));
        made.back()->stopCount = &stopped;
        return made.back();
    }
    // The factory is a member of the test fixture and must not delete itself.
    void Release() override {}
};

// Files by name; background loads finish after `busyPolls` polls.
class FilePlenk : public FakePlenk {
public:
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<int> sizes;  // asked per load
    int busyPolls = 0;
    char* LoadFile(const char* name, int& handle, int size) override
    {
        // Name and size are noted before the load can fail, so failed attempts are counted too.
        loads.push_back(name);
        sizes.push_back(size);
        auto f = files.find(name);
        if (f == files.end() || size <= 0) return nullptr;
        char* buffer = static_cast<char*>(Path::PATHI_memalloc(size));
        // Copies the smaller of the two sizes. A small request cuts the file short, and bytes
        // beyond the file's end stay unset.
        std::memcpy(buffer, f->second.data(), std::min<size_t>(static_cast<size_t>(size), f->second.size()));
        handle = 9;
        return lastBuffer = buffer;
    }
    int LoadFileDone(int, char*& data) override
    {
        // With busyPolls at 2, two polls answer 0 and the third reports the load done.
        if (busyPolls > 0) return --busyPolls, 0;
        // A lost load reports completion but leaves the caller's pointer as it was.
        if (!loseLoads) data = lastBuffer;
        return 1;
    }
    int FileSize(const char* name) override
    {
        auto f = files.find(name);
        return f == files.end() ? 0 : static_cast<int>(f->second.size());
    }
};

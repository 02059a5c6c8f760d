// A small crossfade table for the mixer's and the player's tests: one input
// group (0) of RPM, load and throttle; one crossfade pair on load (A) and
// throttle (B), both linear, scaling one track on RPM whose window drives
// output 0 ("SLK "), and a second window for output 1 ("SNR ", unity 2000);
// one control track on load writing control output 0. The granular asset
// is a short sweep of the granular writer's. Voices made by a
// player are recorded by a factory of stand-in voices.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "host/os/OSReport.h"
#include "lib/CrossfadeTableWriter.h"
#include "lib/GranularEngineWriter.h"
#include "sound/tmix/VidoRivPlayer.h"
#include "sound/vidoriv/VidorivVoice.h"

enum { kRpm = 0, kLoad = 1, kThrottle = 2 };

// A short granular sweep: 4 cycles from 1000 to 2000 RPM.
inline std::vector<unsigned char> XfGranularData()
{
    GranularSweep sweep;
    sweep.minRpm = 1000.0f;
    sweep.maxRpm = 2000.0f;
    sweep.cycles = 4;
    sweep.segments = 2;
    const std::vector<uint8_t> bytes = WriteGranularEngine(sweep).bytes;
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

inline CrossfadeTableWriter XfFixtureWriter()
{
    using W = CrossfadeTableWriter;
    W w;
    w.projectId = 7;
    w.groupId = 8;
    w.trackBlockId = 9;
    w.groups = {{0, {{800.0f, 9000.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}}}};
    W::XFadePair pair;
    pair.a = {100, 9, 0, kLoad, 0.0f, 1.0f, 0.0f, 1.0f};
    pair.b = {101, 9, 0, kThrottle, 0.0f, 1.0f, 0.0f, 1.0f};
    pair.scale = {{{0, 0}, {0, 1}}};
    w.xfades = {pair};
    W::Track t;
    t.id = 200;
    t.group = 0;
    t.slot = kRpm;
    t.xfades = {100, 101};
    t.assets = {W::Window(0, 1000.0f, 1000.0f, 4000.0f, 1000.0f), W::Window(1, 4000.0f, 1000.0f, 7000.0f, 1000.0f)};
    t.assets[0].a.level = t.assets[0].b.level = 0.8f;
    t.assets[1].a.curve = 6;  // full at its inpoint: an input there must still give nothing
    w.tracks = {t};
    W::ControlTrack c;
    c.id = 300;
    c.slot = kLoad;
    c.points = {{0, 0.0f, 10.0f}, {0, 0.5f, 20.0f}, {0, 0.75f, 40.0f}};
    w.controls = {c};
    w.outputs = {{TMIX::kOutSlk, 0.0f, XfGranularData()},
                 {TMIX::kOutSnr, 2000.0f, std::vector<unsigned char>(32, 0x22)}};
    return w;
}

// A table as the game holds one: an aligned block of its own.
struct XfTableImage {
    explicit XfTableImage(const std::vector<unsigned char>& bytes) : words((bytes.size() + 3) / 4), size(bytes.size())
    {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    void* Data() { return words.data(); }
    std::vector<uint32_t> words;
    size_t size;
};

// What the stand-in voices were told, in order.
struct XfVoiceLog {
    std::vector<std::string> lines;
    bool Has(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    void Add(const std::string& s) { lines.push_back(s); }
};

template <typename Base>
class XfLoggedVoice : public Base {
public:
    XfLoggedVoice(XfVoiceLog& log, std::string name) : mLog(log), mName(std::move(name)) { mLog.Add(mName + " made"); }
    ~XfLoggedVoice() override { mLog.Add(mName + " released"); }
    void SetGain(float g) override { gain = g; }
    void SetPitch(float p) override { pitch = p; }
    void Update() override { ++updates; }
    float gain = -1.0f, pitch = -1.0f, rpm = -1.0f, shuffle = -1.0f;
    int updates = 0;
    const void* data = nullptr;

protected:
    XfVoiceLog& mLog;
    std::string mName;
};

class XfSlickoVoice : public XfLoggedVoice<zyl::Audio::VidoRiv::SlickoVoice> {
public:
    using XfLoggedVoice::XfLoggedVoice;
    void Play() override { mLog.Add(mName + " play"); }
    void SetSlickoFrequency(float r) override { rpm = r; }
    void SetShuffleWidth(float w) override { shuffle = w; }
};

class XfSndVoice : public XfLoggedVoice<zyl::Audio::VidoRiv::SndVoice> {
public:
    using XfLoggedVoice::XfLoggedVoice;
    void Play(void* d) override
    {
        data = d;
        mLog.Add(mName + " play");
    }
};

class XfVoiceFactory : public zyl::Audio::VidoRiv::VidorivVoiceFactory {
public:
    zyl::Audio::VidoRiv::SndVoice* CreateSndVoice() override
    {
        lastSnd = new XfSndVoice(log, "snr");
        return lastSnd;
    }
    zyl::Audio::VidoRiv::SlickoVoice* CreateSlickoVoice(void* data) override
    {
        lastSlk = new XfSlickoVoice(log, "slk");
        lastSlk->data = data;
        return lastSlk;
    }
    XfVoiceLog log;
    XfSndVoice* lastSnd = nullptr;
    XfSlickoVoice* lastSlk = nullptr;
};

// The reports made while it lives, in one text.
struct CrossfadeReports {
    CrossfadeReports()
    {
        Text().clear();
        mPrevious = OSHostSetReportHook([](const char* text) { Text() += text; });
    }
    ~CrossfadeReports() { OSHostSetReportHook(mPrevious); }
    static std::string& Text()
    {
        static std::string sText;
        return sText;
    }
    OSHostReportHook mPrevious;
};

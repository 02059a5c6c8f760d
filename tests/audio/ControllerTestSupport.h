// A controller system on the test allocator with the voice and snapshot
// kinds registered, and patch files written by the writer kept alive while
// the system uses them in place.
#pragma once

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/controller/ControllerSystem.h"
#include "audio/controller/QvAudioCoreVoice.h"
#include "audio/controller/Snapshot.h"
#include "host/os/OSReport.h"
#include "lib/PatchFileWriter.h"

namespace controller_test {

using namespace qv::audio::controller;
namespace ctl = qv::audio::controller;
using W = PatchFileWriter;

inline W::Parameter Value(const char* name, uint8_t type, double value = 0.0)
{
    W::Parameter p;
    p.name = name;
    p.type = type;
    p.value = value;
    return p;
}
inline W::Parameter Text(const char* name, const char* text)
{
    W::Parameter p = Value(name, TYPE_STRING32);
    p.text = text;
    return p;
}

// The reports made while it lives, in one text.
struct ReportCapture {
    ReportCapture()
    {
        Text().clear();
        previous = OSHostSetReportHook(&Keep);
    }
    ~ReportCapture() { OSHostSetReportHook(previous); }
    static std::string& Text()
    {
        static std::string sText;
        return sText;
    }
    static void Keep(const char* text) { Text() += text; }
    bool Holds(const std::string& part) const { return Text().find(part) != std::string::npos; }
    OSHostReportHook previous;
};

struct Controllers {
    explicit Controllers(Qx::Allocator::ICoreAllocator* allocator) { system.Initialize(allocator); }
    void RegisterKinds()
    {
        EXPECT_EQ(system.RegisterController(QvAudioCoreVoice::GetDescriptor()), ERROR_OK);
        EXPECT_EQ(system.RegisterController(Snapshot::GetDescriptor()), ERROR_OK);
    }
    // Registers the written file through the checked form; null when refused.
    PatchHeaderBinary* Register(const W& writer) { return Register(writer.Write()); }
    PatchHeaderBinary* Register(const std::vector<unsigned char>& bytes)
    {
        std::vector<uint64_t>& file = files.emplace_back((bytes.size() + 7) / 8);
        std::memcpy(file.data(), bytes.data(), bytes.size());
        if (!system.RegisterPatch(file.data(), uint32_t(bytes.size()), "test.ptc")) return nullptr;
        return reinterpret_cast<PatchHeaderBinary*>(file.data());
    }
    Patch* Create(const char* name)
    {
        Patch* p = nullptr;
        EXPECT_EQ(system.CreatePatch(name, p), ERROR_OK) << name;
        return p;
    }

    ctl::System system;
    std::list<std::vector<uint64_t>> files;
};

}  // namespace controller_test

// The audio core the game's voices run on: a fresh audio system whose patch
// manager has loaded all the game's patches from the demo disc's sources, in
// a disc folder that also holds two stream files, "movie.str" and a scene's
// "Sound\Nis_Streams\intro.str", and the demo mix map.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "audio/AudioTestSupport.h"
#include "audio/controller/ControllerSystem.h"
#include "audio/controller/Patch.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "lib/MixMapWriter.h"
#include "lib/PatchFileWriter.h"
#include "platform/gamefile/bFile.h"
#include "sound/voice/VoiceBuilderPatches.h"
#include "sound/voice/ZylPatches.h"
#include "support/DiscFileLayer.h"
#include "support/TestSound.h"

// The folder, made once a run and mounted as the disc at each call: a test
// of another suite may have mounted its own since.
inline const std::filesystem::path& GamePatchDisc()
{
    namespace fs = std::filesystem;
    static const fs::path mounted = [] {
        char tmpl[] = "/tmp/zyl-gamepatch-XXXXXX";
        const fs::path d = mkdtemp(tmpl);
        EXPECT_TRUE(MixMapWriter::BuildMixMapFiles(ZYL_DEMO_DATA_DIR, d.string()));
        fs::create_directories(d / "Sound" / "VoiceBuilder");
        for (const char* name : {"Global", "VidorivSndPlayer", "VidorivSlickoPlayer", "DefaultQumsHwSamplePlayer",
                                  "DefaultQumsSwSamplePlayer", "EngineSubmix", "EngineSubmixLow", "Music", "StreamPlayer",
                                  "SplicerHw"}) {
            std::ifstream in(std::string(ZYL_DEMO_DATA_DIR "/sound/patches/") + name + ".json");
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::vector<unsigned char> bytes = PatchFileWriter::FromJson(text).Write();
            std::ofstream(d / "Sound" / "VoiceBuilder" / (std::string(name) + ".ptc"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        std::ofstream(d / "movie.str", std::ios::binary) << "stream";
        fs::create_directories(d / "Sound" / "Nis_Streams");
        std::ofstream(d / "Sound" / "Nis_Streams" / "intro.str", std::ios::binary) << "stream";
        return d;
    }();
    MountDiscFileLayer(mounted.c_str());
    bInitFileSystem();
    return mounted;
}

struct GamePatchSystem : AudioSystem {
    void SetUp() override
    {
        GamePatchDisc();
        AudioSystem::SetUp();
        zyl::Audio::SetPermMemAllocator(&allocator);
        zyl::Audio::SetTempMemAllocator(&allocator);
        manager.Init(&allocator);
        manager.RegisterPatches(&patches);
        system->Lock();
        manager.RegisterPlugins(system->GetPlugInRegistry());
        manager.LoadPatchData(&allocator);
        core.mpPatchManager = &manager;
        core.mpQVAudioCore = system;
        core.Initialize(system);
        sound.emplace();
        (*sound)->m_pAudioCore = &core;
        (*sound)->mpVoiceLoopback = nullptr;  // voices report to a test's own loopback, when it has one
    }
    void TearDown() override
    {
        system->Unlock();
        system->ExecuteCommands();
        sound.reset();
        // The registries outlive the test: they give their files up for the next.
        for (uint32_t i = 0; i < manager.mPatchList.mCount; ++i) manager.mPatchList.mItems[i]->mPatchData = nullptr;
        if (manager.mQvAudioControllerSystem != nullptr) {  // a test may have unloaded them
            manager.mQvAudioControllerSystem->~System();
            operator delete(manager.mQvAudioControllerSystem, kMemCategory_Audio, "", 0);
            manager.mQvAudioControllerSystem = nullptr;
        }
        zyl::Audio::SetPermMemAllocator(nullptr);
        zyl::Audio::SetTempMemAllocator(nullptr);
        AudioSystem::TearDown();
    }
    // Lets the audio core run the commands given so far.
    void Settle()
    {
        system->Unlock();
        system->ExecuteCommands();
        system->Lock();
    }
    template <typename T>
    static T Param(zyl::Audio::BasePatch* patch, const qv::audio::controller::ParameterHandle& h)
    {
        T value{};
        patch->getQvPatch()->GetParameter(h, value);
        return value;
    }

    zyl::Audio::ZylPatches patches;
    zyl::Audio::QvPatchManager manager;
    zyl::Audio::AudioCore core;
    // The sound system the voices find the audio core through.
    std::optional<TestSound> sound;
};

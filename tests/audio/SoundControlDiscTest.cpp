// The demo disc's sound-control files, read through the game's file layer
// from a disc built out of data/demo: every sound-system image subscribes
// and every interface of the ten projects resolves; every patch file
// registers, holds every parameter its game-side patch class looks up with
// that type, and builds its voices on the audio core.
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <unistd.h>

#include "ControllerTestSupport.h"
#include "TrelTestSupport.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SubMix.h"
#include "lib/SoundControlDiscWriter.h"
#include "platform/gamefile/bFile.h"
#include "sound/gen/ControlInterfaceTable.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/DiscFileLayer.h"

namespace sound_control_disc_test {

namespace fs = std::filesystem;
namespace core = qv::audio::core;
using namespace controller_test;

// What the game-side patch classes look up in each patch file: name and type.
struct Expected {
    // Serves three times: as the stem of the .ptc file's name, as the name the patch is created
    // by, and as the name its instance is found by in the binary header.
    const char* patch;
    // Name and type are looked up together, so a parameter that is present under another type
    // fails the test as well.
    std::vector<std::pair<const char*, Type>> parameters;
    std::vector<const char*> voices;
};

const Type F = TYPE_FLOAT, D = TYPE_DOUBLE, I = TYPE_INT, S = TYPE_STRING32, P = TYPE_POINTER;

// The order of the rows is the order in which the test creates the patches. "Global" has to stay
// first: its voices hold the sub-mixes that the sends of later patches look for by name.
const std::vector<Expected>& ThePatches()
{
    static const std::vector<Expected> kPatches = {
        {"Global",
         {{"Mute 27C13BCD", I}, {"Mute Output E7FC20C5", F}, {"Output Channels 847A1EA7", I}, {"Mode 187F1D83", F},
          {"Sample rate 4C2081EC", F}, {"Output Channels 00B11EAF", I}, {"Mute 10CA086C", I}, {"Mute Output DFB8AE42", F},
          {"Reverb time 73EDC2C8", F}, {"Space size 34E456AA", F}, {"Brightness 211C90E7", F},
          {"Output Channels 482BAFED", I}, {"Gain - Front Left DA585102", F}, {"Gain - Front Right FC00792C", F},
          {"Gain - Rear Left E08634DA", F}, {"Gain - Rear Right 9F9B1B90", F}, {"Output Channels 37D7136C", I},
          {"Gain 388FC69D", F}, {"Send Target 034D2CAA", S}, {"Mute 6AB2258D", I}, {"Mute Output BC8DE815", F},
          {"Reverb time A0266F3C", F}, {"Space size 4CDC6BFE", F}, {"Brightness 65709515", F},
          {"Output Channels 53D49ABF", I}, {"Maximum Space Size 1F49E0B6", F}, {"Gain - Rear Left 4D393A9D", F},
          {"Gain - Rear Right 3598A062", F}, {"Output Channels 929893DE", I}, {"Gain 2494FE68", F},
          {"Send Target 8F7C477F", S}},
         {"Master", "ReverbEnvironment", "ReverbTunnel"}},
        {"VidorivSndPlayer",
         {{"Mute E59ADCE5", I}, {"Mute Output 2ADC4E82", F}, {"Output Channels CC6039D9", I},
          {"Max queue requests F179990B", F}, {"Pitch 9A39597F", F}, {"Gain AC76FA90", F}, {"Send Target 4C764851", S}},
         {"VidorivSndPlayer"}},
        {"VidorivSlickoPlayer",
         {{"Mute 0BA327AA", I}, {"Mute Output A72E2A42", F}, {"Frequency A4D341C5", F}, {"Shuffle width 7488687F", F},
          {"Output Channels EC878140", I}, {"Slk file ptr BDAA7A9E", P}, {"Pitch 048E6D0A", F}, {"Gain 0CFE17A4", F},
          {"Send Target 519E34AD", S}},
         {"VidorivSlickoPlayer"}},
        {"DefaultQumsHwSamplePlayer",
         {{"Priority C8BF7FC4", F}, {"Mute 571D2F3F", I}, {"Mute Output ED25542A", F}, {"Output Channels 63F1C3A1", I},
          {"Pan angle 3EDE17CC", F}, {"Output Channels 0E21B439", I}},
         {"DefaultQumsHwSamplePlayer"}},
        {"DefaultQumsSwSamplePlayer",
         {{"Priority D733686E", F}, {"Mute 55028880", I}, {"Mute Output 6CA83595", F}, {"Output Channels 3D5B584D", I},
          {"Pan angle 396F97ED", F}, {"Output Channels 62E23B64", I}, {"Send Target E8AEB5C4", S}},
         {"DefaultQumsSwSamplePlayer"}},
        {"EngineSubmix",
         {{"Mute 95ABC1BF", I}, {"Mute Output 50F75BE7", F}, {"Output Channels FFD16D1B", I}, {"Frequency 9162D1AC", F},
          {"Gain 2F40F6EA", F}, {"Q 4CAC466B", F}, {"Gain BD729FE4", F}, {"Send Target C41DB394", S},
          {"Gain 8512C72F", F}, {"Send Target D5848D44", S}, {"Pan angle B15B3C9C", F}, {"Output Channels 6E20C729", I},
          {"Gain 64B6F2EC", F}, {"Send Target 6B00149F", S}},
         {"EngineSubmix"}},
        {"EngineSubmixLow",
         {{"Mute D10EE25C", I}, {"Mute Output 454E6569", F}, {"Output Channels 64DA5193", I}, {"Frequency ED43CFFC", F},
          {"Gain 4A7ECA0D", F}, {"Send Target 6859FBEC", S}, {"Gain 8EBD89B8", F}, {"Send Target ADC3A54C", S},
          {"Pan angle D811F5E6", F}, {"Output Channels DD8F8163", I}, {"Gain CE7D47E7", F}, {"Send Target 50DB0726", S}},
         {"EngineSubmixLow"}},
        {"Music",
         {{"Mute 298EECD9", I}, {"Mute Output 4671C24E", F}, {"Current request 9476A6F2", F},
          {"Sample position 75C1E593", D}, {"Sample length 47A284B4", D}, {"Output Channels 040B30B0", I},
          {"Max queue requests 0BB9962B", F}, {"Pitch AD85BD6A", F}, {"Output Channels 3C95AA7B", I},
          {"Pause control 591B02C5", F}, {"Frequency FDF2EE40", F}, {"Gain 3516C2F4", F},
          {"Source Front angle 7FB9E7FF", F}, {"Output Channels B9251219", I}, {"Gain BBC8AB9B", F},
          {"Send Target A2C41269", S}},
         {"Music"}},
        {"StreamPlayer",
         {{"Mute 9342DD8D", I}, {"Mute Output 4B6A6AB1", F}, {"Sample position 0A680858", D},
          {"Output Channels A6BF683E", I}, {"Pitch D094A16B", F}, {"Gain 3FE4F692", F}, {"Send Target 20B14F06", S}},
         {"StreamPlayer"}},
        {"SplicerHw",
         {{"Mute 952BBC9C", I}, {"Mute Output 55BE42C7", F}, {"Pause control 2C797D09", F}, {"Pitch 1DD7E440", F},
          {"Gain 8B96BE6A", F}, {"Output Channels A0436F12", I}, {"Pan angle 25F3A150", F},
          {"Output Channels FB634A3D", I}},
         {"SplicerHw"}},
    };
    return kPatches;
}

// A file of the disc, in 8-byte words so that it can be used in place.
struct DiscFile {
    // Rounded up to whole words, so this may reach a few bytes past the file's end; `size` is the
    // length to pass on.
    std::vector<uint64_t> words;
    // In bytes. Zero is how a missing file shows, and the tests assert on it before they use the
    // words.
    uint32_t size = 0;
};

// The disc's sound-control files: the disc is built into a temporary folder
// and read through the game's file layer, once a run (the layer starts once).
const std::map<std::string, DiscFile>& DiscFiles()
{
    // The lambda runs at the first call and its result stays for the whole run, so both tests
    // share one build of the disc. If the build fails the map stays empty, and each test then
    // stops at its first size check.
    static const std::map<std::string, DiscFile> sFiles = [] {
        std::map<std::string, DiscFile> files;
        // A writable array, because mkdtemp puts the folder's real name in place of the X's.
        char tmpl[] = "/tmp/zyl-soundcontrol-XXXXXX";
        const fs::path dir = mkdtemp(tmpl);
        if (SoundControlDiscWriter::Build(ZYL_DEMO_DATA_DIR, dir.string())) {
            MountDiscFileLayer(dir.c_str());
            bInitFileSystem();
            // The path as the disc spells it, backslashes included, is also the key in the map;
            // Read finds a file only under exactly this spelling.
            std::vector<std::string> names;
            for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i)
                names.push_back(std::string("SOUND\\evt_sys\\") + Trel::gControlProjects[i].name + ".sys");
            for (const Expected& e : ThePatches()) names.push_back(std::string("SOUND\\VoiceBuilder\\") + e.patch + ".ptc");
            for (const std::string& name : names) {
                int bytes = 0;
                auto* data = static_cast<unsigned char*>(bGetFile(name.c_str(), &bytes, 0, _kCategoryIndex_BE, 32, 0));
                // A file the disc lacks gets no entry, so the failure is reported by the test that
                // asks for it, with its name.
                if (!data) continue;
                DiscFile& f = files[name];
                f.size = uint32_t(bytes);
                // A file of 13 bytes takes (13 + 7) / 8 = 2 words; the three bytes left over are
                // zero from the resize.
                f.words.resize((f.size + 7) / 8);
                std::memcpy(f.words.data(), data, f.size);
                // The buffer belongs to the caller once it is returned, and the bytes have been
                // copied out by now.
                delete[] data;
            }
            UnmountDiscFileLayer();
        }
        // Comes after the unmounting, since the layer reads from this folder, and outside the
        // branch, so that a failed build leaves no folder behind either.
        fs::remove_all(dir);
        return files;
    }();
    return sFiles;
}

// A copy of the named file, empty when the disc lacks it.
DiscFile Read(const std::string& name)
{
    // The copy gives each test words of its own: whatever is written into them in place reaches
    // neither the cached file nor the other test.
    const auto it = DiscFiles().find(name);
    return it == DiscFiles().end() ? DiscFile{} : it->second;
}

struct SystemImagesTest : trel_test::TrelFixture {};

TEST_F(SystemImagesTest, EveryInterfaceOfTheTenProjectsResolvesAgainstTheDiscsImages)
{
    // The handles are globals and may still point into an image from an earlier test. Cleared
    // first, a pointer found at the end must have been set by the calls below.
    for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
        Trel::gControlInterfaces[i].handle->mpPrivate = nullptr;
        Trel::gControlInterfaces[i].handle->mKey = Trel::RESULT_ERR_HANDLEEXPIRED;
    }
    // Each project's image: where it lies, to tell that its interfaces are found in it.
    std::map<std::string, std::pair<const char*, uint32_t>> images;
    // Owns the images for the rest of the test. The handles end up pointing into these words, so
    // the words must outlive the last check; a list also leaves its elements in place as more are
    // added.
    std::list<DiscFile> files;
    for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i) {
        const std::string name = std::string("SOUND\\evt_sys\\") + Trel::gControlProjects[i].name + ".sys";
        DiscFile& image = files.emplace_back(Read(name));
        ASSERT_GT(image.size, 0u) << name;
        EXPECT_EQ(Trel::System::Subscribe(image.words.data(), image.size, name.c_str()), Trel::RESULT_OK) << name;
        images[Trel::gControlProjects[i].name] = {reinterpret_cast<const char*>(image.words.data()), image.size};
    }
    // Resolving starts once all the images are subscribed. Two projects are passed over here, and
    // the two Set calls after the loop look up single interfaces by their ids instead; the last
    // loop then holds every row to the same check, whichever way its handle was filled.
    for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i) {
        const std::string project = Trel::gControlProjects[i].name;
        if (project != "TURBO" && project != "COP_SIREN_QUMS") {
            EXPECT_EQ(Trel::CacheProjectHandles(project.c_str()), Trel::RESULT_OK) << project;
        }
    }
    EXPECT_EQ(Trel::gFX_TURBO_01Handle.Set(&Trel::FX_TURBO_01Id), Trel::RESULT_OK);
    EXPECT_EQ(Trel::gSIRENHandle.Set(&Trel::SIRENId), Trel::RESULT_OK);
    for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
        const Trel::ControlInterfaceRow& row = Trel::gControlInterfaces[i];
        // A project without an image would get a null start and size 0 here, a range no pointer
        // lies in, so its rows fail below.
        const auto [begin, size] = images[row.project];
        const char* entry = static_cast<const char*>(row.handle->mpPrivate);
        // The range is half open. A handle that was never resolved is null and lies before the
        // image, and one resolved in another project's image lies outside it, so both fail.
        EXPECT_TRUE(entry >= begin && entry < begin + size) << row.id->pString << " not found in " << row.project;
    }
}

struct PatchFilesTest : MixingSystem {
    void SetUp() override
    {
        // The base goes first because it provides the `system` whose registry is used next. The
        // plug-ins are registered before any patch builds a voice out of them.
        MixingSystem::SetUp();
        core::PlugInRegistry* registry = system->GetPlugInRegistry();
        registry->RegisterAllPlugIns();
    }
    void TearDown() override
    {
        // Runs what is still queued while the system exists; the base's part comes after it.
        system->ExecuteCommands();
        MixingSystem::TearDown();
    }
};

TEST_F(PatchFilesTest, EveryPatchFileHoldsWhatItsClassLooksUpAndBuildsItsVoices)
{
    // Declared outside the block below, so that it can be asked for leftovers after the
    // controllers that allocate from it are gone.
    AudioTestAllocator patchHeap;
    ReportCapture reports;
    {
        Controllers c(&patchHeap);
        c.RegisterKinds();
        // RegisterPatch is given the words themselves, so the files are held here until after the
        // patches have been released at the end of the block.
        std::list<DiscFile> files;
        for (const Expected& e : ThePatches()) {
            const std::string name = std::string("SOUND\\VoiceBuilder\\") + e.patch + ".ptc";
            DiscFile& file = files.emplace_back(Read(name));
            ASSERT_GT(file.size, 0u) << name;
            ASSERT_TRUE(c.system.RegisterPatch(file.words.data(), file.size, name.c_str())) << name;
        }
        // A second pass, so that every patch file is registered before the first patch is created.
        for (const Expected& e : ThePatches()) {
            ctl::Patch* p = c.Create(e.patch);
            ASSERT_NE(p, nullptr) << e.patch;
            for (const auto& [name, type] : e.parameters) {
                ParameterHandle h;
                EXPECT_EQ(p->GetParameterHandle(name, type, h), ERROR_OK) << e.patch << ": " << name;
            }
            p->Construct();
            for (const char* voice : e.voices) {
                auto* v = static_cast<QvAudioCoreVoice*>(p->GetController(QVAUDIOCOREVOICEGUID, voice));
                ASSERT_NE(v, nullptr) << e.patch << ": " << voice;
                // The granular player refuses to be made without its data: the voice stays silent.
                if (std::strcmp(e.patch, "VidorivSlickoPlayer") == 0) {
                    // The one voice that must not exist: its "Slk file ptr" parameter is never set
                    // here. The later loop over the sends skips it for the same reason.
                    EXPECT_EQ(v->mpQvacVoice, nullptr);
                } else {
                    EXPECT_NE(v->mpQvacVoice, nullptr) << e.patch << ": " << voice;
                }
            }
            p->Update();
            // Runs the commands queued for this patch before the next one is created.
            system->ExecuteCommands();
        }
        // Sends addressed by name reach the sub-mixes of those names: the master
        // bus and the reverbs of "Global", made first.
        int sendsByName = 0;
        // Runs after all the patches exist, so a send is judged by where it ended up and not by
        // the state halfway through the building.
        for (const Expected& e : ThePatches())
            for (const char* voice : e.voices) {
                ctl::Patch* p = nullptr;
                // Walks the whole list without stopping at a match; each patch was created once,
                // so one instance at most fits the name.
                for (ctl::Patch* q = c.system.mPatchInstances.phead; q; q = q->mLink.pnext)
                    if (std::strcmp(q->mpPatchHeaderBinary->name, e.patch) == 0) p = q;
                auto* v = static_cast<QvAudioCoreVoice*>(p->GetController(QVAUDIOCOREVOICEGUID, voice));
                if (!v->mpQvacVoice) continue;
                for (uint32_t i = 0; i < v->mpQvAudioCoreVoiceHeaderBinary->numSubMixConnectors; ++i) {
                    const QvAudioCoreVoiceSubMixConnectorBinary* b = v->mpSubMixConnectorArray[i].pBinary;
                    // The connectors of this locality carry the name of their sub-mix, which is
                    // what FindByName needs; others are left out of the count.
                    if (b->locality != 2) continue;
                    auto* send = static_cast<core::Send*>(v->mpPlugInPtrs[b->plugInIndex]);
                    core::SubMix* bus = core::SubMix::FindByName(b->name);
                    ASSERT_NE(bus, nullptr) << e.patch << ": " << b->name;
                    // Compares addresses: the send must hold the very connector of the bus found
                    // under that name.
                    EXPECT_EQ(send->mSubMixConnector.mpSubMixConnector, &bus->mSubMixConnector) << e.patch << ": " << b->name;
                    ++sendsByName;
                }
            }
        // Keeps the loops above from passing with nothing checked: a voice that is missing or a
        // send that is no longer addressed by name changes the sum.
        EXPECT_EQ(sendsByName, 11);
        // Takes the head afresh after each Release instead of following the link of a patch that
        // may be gone. The loop ends because a released patch leaves the list.
        for (ctl::Patch* p = c.system.mPatchInstances.phead; p; p = c.system.mPatchInstances.phead) p->Release();
        system->ExecuteCommands();
    }
    // By now the controllers are destroyed too, so anything still live was never given back.
    EXPECT_TRUE(patchHeap.live.empty());
    // Every name the definitions look up is there; the granular voice waits for its data.
    EXPECT_EQ(reports.Text(), "patch VidorivSlickoPlayer: voice VidorivSlickoPlayer not built: the audio core refused it\n");
}

}  // namespace sound_control_disc_test

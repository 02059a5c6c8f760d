// The sound-module runtime: banks in and out, the update rate, instances
// made by class instantiation, routing and the checks on bank images.
#include "audio/QumsTestSupport.h"

#include <cmath>
#include <cstddef>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/qums/QumsStandardSamplePlayer.h"
#include "audio/sndplayer/SndPlayerFile.h"

namespace {

using namespace qums_test;
using namespace Snd9;

// Writes the smallest bank these tests need: one Engine module with a destructor and a destroy
// component, and room for max instances at once.
std::vector<uint8_t> QSimpleBank(QumsFixture& f, int16_t max = 4)
{
    QumsBankSource src;
    src.modules.push_back(f.ModuleOf("Engine", {Destructor(), Comp(COMPONENT_DESTROY, QumsStateBytes().zero(16))}, max));
    // The destructor's result fires the destroy component.
    src.modules[0].components[0].routings = {{-1, 20 + 12}};
    return WriteQumsBank(src);
}

using QumsRuntime = QumsFixture;

// Leaves a pattern on the stack where the next call's locals will lie.
__attribute__((noinline)) void DirtyTheStack()
{
    // The array has a stack frame of its own, given up on return, so its bytes can still lie where
    // the next call places its locals.
    volatile unsigned char junk[4096];
    for (unsigned char& b : const_cast<unsigned char(&)[4096]>(junk)) b = 0xAB;
}

// A bank is the same bytes on every build: nothing of the writer's memory
// reaches it, not even the pointer a handle's constructor leaves alone.
TEST_F(QumsRuntime, TheWrittenModuleRecordHoldsNoPointerOfTheWriter)
{
    // Must come right before the bank is written, as another call in between could overwrite the
    // pattern.
    DirtyTheStack();
    const std::vector<uint8_t> image = QSimpleBank(*this);
    // Starts with all bits set, so the 0 expected below can only come from the image.
    uint32_t handle = 0xFFFFFFFF;
    // The first module record directly follows the bank header, so the field's place is the
    // header's size plus its offset in the record.
    std::memcpy(&handle, image.data() + sizeof(ModuleBank) + offsetof(Module, classHandle), 4);
    EXPECT_EQ(handle, 0u);
}

TEST_F(QumsRuntime, FirstBankAddsTheTimerAndLastRemovalTakesItAway)
{
    // The first declaration is complete before the second begins, so the handles are given out in
    // order.
    const int32_t a = Add(QSimpleBank(*this)), b = Add(QSimpleBank(*this));
    ASSERT_GT(a, 0);
    ASSERT_EQ(b, a + 1);
    EXPECT_STREQ(sndqums.timerHandle.mpName, "Qums Modules Int");
    EXPECT_EQ(sndqums.timerHandle.mStage, qv::audio::core::TIMERSTAGE_BEFORECOMMANDS);

    // Removal has two steps: this call only queues the rest, and the bank counts as removed once
    // the system has run its commands.
    EXPECT_EQ(Qums::BeginRemoveModuleBank(a), 0);
    EXPECT_FALSE(Qums::IsModuleBankRemoved(a)) << "gone before its command ran";
    system->ExecuteCommands();
    EXPECT_TRUE(Qums::IsModuleBankRemoved(a));
    EXPECT_EQ(sndqums.timerHandle.mStage, qv::audio::core::TIMERSTAGE_BEFORECOMMANDS) << "one bank is still loaded";

    EXPECT_EQ(Qums::BeginRemoveModuleBank(b), 0);
    // The bank is still waiting for its command here, but its handle is already refused, so a
    // removal cannot be queued twice.
    EXPECT_EQ(Qums::BeginRemoveModuleBank(b), QUMS_ERR_BADHANDLE) << "removal already begun";
    system->ExecuteCommands();
    EXPECT_EQ(sndqums.timerHandle.mStage, qv::audio::core::TIMERSTAGE_NONE);
    EXPECT_EQ(Qums::BeginRemoveModuleBank(99), QUMS_ERR_BADHANDLE);
}

TEST_F(QumsRuntime, RefusedAllocationRegistersNothing)
{
    std::vector<uint8_t> bytes = QSimpleBank(*this);
    // The allocator answers null. The error must be returned before the bank is linked or the
    // timer added, or later updates would walk a bank that has no memory.
    EXPECT_EQ(SNDQUMS_addmodulebank(bytes.data(), nullptr, 0, [](void*, int32_t, int32_t) -> void* { return nullptr; },
                                    uint32_t(bytes.size()), "refused.abk"),
              QUMS_ERR_ALLOC);
    EXPECT_EQ(sndqums.modulebank, nullptr);
    EXPECT_EQ(sndqums.timerHandle.mStage, qv::audio::core::TIMERSTAGE_NONE);
}

TEST_F(QumsRuntime, UpdatePeriodIsTheWholeMultipleOfTheCorePeriodBelowTheMinimumRate)
{
    // The multiplier is the largest that keeps the period under a limit, and at least 1. For 8 ms,
    // 3 gives 24 while 4 would give 32; for 5 ms, 4 gives 20 since 25 is already too long. A core
    // period of 30 ms is over the limit by itself and is used as it is.
    const struct {
        float period;
        int32_t multiplier;
        float ms;
    } cases[] = {{0.008f, 3, 24.0f}, {0.010f, 2, 20.0f}, {0.030f, 1, 30.0f}, {0.005f, 4, 20.0f}};
    for (const auto& c : cases) {
        CalculateQumsTimerFrequency(c.period);
        EXPECT_EQ(gQumsTimerMultiplier, c.multiplier) << c.period;
        EXPECT_NEAR(gQumsTimerPeriod, c.ms, 1e-3) << c.period;
    }
}

TEST_F(QumsRuntime, ModulesUpdateEveryThirdCoreTimerCallAt32000Hz)
{
    QumsBankSource src;
    // The counter is triggered in every update and the set value -1 is out of range, so its
    // current value counts the updates.
    src.modules.push_back(ModuleOf("Engine", {Destructor(), Destroy(), Counter(0, 1000, 0, 1, 1, -1)}));
    const int32_t h = Add(WriteQumsBank(src));
    Trel::Class* engine = Create("Engine", 11);
    Module* m = FirstModule(h);
    ASSERT_EQ(m->curinstances, 1);
    // 24 bytes of instance head, then the 20 and 16 bytes of the two components before it. Word 2
    // is the counter's current value.
    const int32_t* counter = At<int32_t>(m->moduleInstance, 24 + 20 + 16);
    for (int i = 0; i < 9; ++i) Tick();
    EXPECT_EQ(counter[2], 3) << "nine 8 ms calls are three 24 ms updates";
    EXPECT_FLOAT_EQ(gQumsTimerPeriod, 24.0f);
    engine->Release();
}

TEST_F(QumsRuntime, ImageInPlaceOrCopiedWithItsSampleBankBehindTheResidentPart)
{
    QumsBankSource src = {};
    src.modules.push_back(ModuleOf("Engine", {Destructor(), Destroy()}));
    // Different sizes and fill bytes, so a wrong offset in the sample bank shows up as a wrong
    // byte.
    src.samples = {std::vector<uint8_t>(40, 0xA5), std::vector<uint8_t>(8, 0x5A)};
    const std::vector<uint8_t> bytes = WriteQumsBank(src);

    const int32_t inPlace = Add(bytes);
    // Added through the fixture, the bank is used where it lies: the handle leads back to the
    // caller's own buffer, which therefore has to outlive the bank.
    EXPECT_EQ(static_cast<void*>(Bank(inPlace)), images.back().data());

    // The allocator is a plain function pointer, so its lambda cannot capture and reaches its
    // variables through statics. Words are used as elements to give the bank the alignment it
    // needs.
    static std::vector<uint32_t> copy;
    std::vector<uint32_t> image((bytes.size() + 3) / 4);
    std::memcpy(image.data(), bytes.data(), bytes.size());
    int32_t keep = 0;
    static int32_t* keepOut;
    keepOut = &keep;
    const int32_t h = SNDQUMS_addmodulebank(
        image.data(), nullptr, 0,
        [](void*, int32_t k, int32_t) -> void* {
            *keepOut = k;
            // Rounds the requested bytes up to whole words.
            copy.assign(size_t(k + 3) / 4, 0u);
            return copy.data();
        },
        uint32_t(bytes.size()), "copied.abk");
    ASSERT_GT(h, 0);
    ModuleBank* b = Bank(h);
    ASSERT_EQ(static_cast<void*>(b), copy.data());
    // Just the resident part and the padded sample bank are asked for, not the whole image.
    EXPECT_EQ(keep, b->residentsize + b->sfxbanksizepadded);
    // The header pointer must lead into the copy. Were it bound to the source image, the wipe
    // further down would destroy the samples.
    EXPECT_EQ(static_cast<void*>(b->pSnd10SampleBankHeader), At<void>(b, b->sfxbankoffset));
    EXPECT_EQ(std::memcmp(b->pSnd10SampleBankHeader, bytes.data() + b->sfxbankoffset, b->sfxbanksizepadded), 0);
    const void* sample = nullptr;
    // Looks up the second sample, whose place depends on the size of the first.
    GetSampleInfoFromBank(b->pSnd10SampleBankHeader, 1, &sample);
    EXPECT_EQ(*static_cast<const uint8_t*>(sample), 0x5A);
    // The image may go once the call returns: the copy is bound already.
    std::memset(image.data(), 0, bytes.size());
    Trel::Class* engine = Create("Engine", 11);
    EXPECT_EQ(FirstModule(h)->curinstances, 1);
    engine->Release();
    Qums::BeginRemoveModuleBank(h);
    system->ExecuteCommands();
}

TEST_F(QumsRuntime, InstanceLimitRefusesSilentlyAndDestructionFreesTheSlot)
{
    const int32_t h = Add(QSimpleBank(*this, 2));
    // All three classes are created, but the third gets no module instance because the limit is 2.
    // The refusal raises no error.
    Trel::Class* c[3] = {Create("Engine", 11), Create("Engine", 11), Create("Engine", 11)};
    Module* m = FirstModule(h);
    EXPECT_EQ(m->curinstances, 2);
    // Releasing a class fires its destructor binding; the destroy component
    // frees the instance after its update.
    c[0]->Release();
    // Release only sets the trigger through the destructor's routing; the count falls when the
    // update runs the destroy component.
    Update();
    EXPECT_EQ(m->curinstances, 1);
    c[1]->Release();
    // This class has no instance, so its release has nothing to destroy and must not push the
    // count below 0.
    c[2]->Release();
    Update();
    EXPECT_EQ(m->curinstances, 0);
    EXPECT_EQ(m->moduleInstance, nullptr);
    // With the last instance gone the interpreter's update list is empty too, so no entry is left
    // pointing at freed memory.
    EXPECT_TRUE(sndqums.timerclientInterpret.IsEmpty());
}

TEST_F(QumsRuntime, RoutingCarriesTheResultOrAStateWord)
{
    // counter (state 44: min 0, max 9, current 5, step 1, trigger 1, set -1),
    // then add two (state 68: a, b): a = the counter's result, b = its max word.
    QumsBankSource src;
    src.modules.push_back(ModuleOf("Engine", {Destructor(), Destroy(), Counter(0, 9, 5, 1, 1, -1),
                                              Comp(COMPONENT_ADD2, QumsStateBytes().i32(0).i32(0))}));
    // A source of -1 carries the result, any other is a byte offset into the counter's own state,
    // so 4 is its maximum. The targets count from the counter's start as well: its state is 24
    // bytes long, which makes 24 and 28 the two inputs of the add.
    src.modules[0].components[2].routings = {{-1, 24}, {4, 28}};
    const int32_t h = Add(WriteQumsBank(src));
    Trel::Class* engine = Create("Engine", 11);
    Update();
    const int32_t* add = At<int32_t>(FirstModule(h)->moduleInstance, 24 + 20 + 16 + 24);
    // The counter goes from 5 to 6 in this single update, and the routed result is the new value.
    EXPECT_EQ(add[0], 6);
    EXPECT_EQ(add[1], 9);
    engine->Release();
}

TEST_F(QumsRuntime, RemovalDestroysInstancesAndUnbindsTheClass)
{
    const int32_t h = Add(QSimpleBank(*this));
    Trel::Class* engine = Create("Engine", 11);
    ASSERT_EQ(FirstModule(h)->curinstances, 1);
    Qums::BeginRemoveModuleBank(h);
    // Instances are destroyed as soon as removal begins, while the module record can still be
    // read; it goes later, with the command.
    EXPECT_EQ(FirstModule(h)->curinstances, 0);
    system->ExecuteCommands();
    // The class outlives both its instance and the bank. Its release must not fire a binding into
    // the removed module.
    engine->Release();
    Trel::Class* again = Create("Engine", 11);
    EXPECT_TRUE(sndqums.timerclientInterpret.IsEmpty()) << "the class no longer makes instances";
    again->Release();
}

TEST_F(QumsRuntime, RestoreFallsBackToTheStandardFactory)
{
    EXPECT_EQ(gQumsSamplePlayerFactory, gQumsStandardSamplePlayerFactory) << "the standard factory plays by default";
    ASSERT_GT(Add(QSimpleBank(*this)), 0);
    FakeFactory product;
    // Replaces the default factory by a local object, so the runtime has to let go of it before
    // the test ends.
    Qums::SetSamplePlayerFactory(&product);
    // Set by hand, as no standard player has run here; the release below has to clear it again.
    QumsStandardSamplePlayerFactory::gQumsPlugInsRegistered = true;
    qv::audio::core::ObjectRegistry* r = system->mpObjectIdRegistry;
    int entry = 0;
    while (entry < qv::audio::core::ObjectRegistry::kEntries && r->guid[entry] != qv::audio::core::MakeGuid("QUMS")) ++entry;
    ASSERT_LT(entry, qv::audio::core::ObjectRegistry::kEntries);
    // Calls the release function registered for the runtime directly, with the arguments stored
    // beside it.
    r->pReleaseFn[entry](system, r->pObject[entry], r->guid[entry]);
    // The replaced factory is released exactly once and receives no other call.
    EXPECT_EQ(product.log.calls, std::vector<std::string>{"factory release"});
    EXPECT_EQ(gQumsSamplePlayerFactory, gQumsStandardSamplePlayerFactory);
    EXPECT_FALSE(QumsStandardSamplePlayerFactory::gQumsPlugInsRegistered) << "the next player registers again";
}

TEST_F(QumsRuntime, TextDescriptionMakesTheSameKindOfBank)
{
    // The routing target 32 is the same 20 + 12 that the coded bank uses. The data entry of the
    // type 27 component puts a reference to block 1, the sample group, at byte 4 of its state;
    // loading the bank turns it into a pointer.
    const char* text = R"({"modules": [{"class": "Engine", "systemCrc": 7, "interfaceCrc": 11, "maxinstances": 2,
      "components": [
        {"type": 0, "state": [{"zero": 20}], "routings": [[-1, 32]]},
        {"type": 4, "state": [{"zero": 16}]},
        {"type": 27, "state": [{"zero": 15}, {"u8": 1}, {"zero": 4}, {"i32": 0}, {"i32": 0}, {"zero": 8}],
         "data": [{"at": 4, "block": 1}]}]}],
      "blocks": [{"table": {"entrySize": 1, "max": 2, "entries": [30, 30, 40]}},
                 {"group": [{"sample": 0, "priority": 7, "azimuth": [64]}]}],
      "samples": [{"channels": 1, "samples": [0.1, 0.2, 0.3, 0.4]}]})";
    const int32_t h = Add(WriteQumsBank(QumsBankSourceFromJson(text)));
    ASSERT_GT(h, 0);
    EXPECT_EQ(Bank(h)->pSnd10SampleBankHeader->numSamples, 1);
    Module* m = FirstModule(h);
    EXPECT_EQ(m->maxinstances, 2);
    EXPECT_EQ(m->numPlayers, 1);
    Trel::Class* engine = Create("Engine", 11);
    ASSERT_EQ(m->curinstances, 1);
    // The module lists where its player states lie, so the first one is found without adding up
    // the sizes of the components before it.
    const auto* player = At<PLAYERSTATE>(m->moduleInstance, m->StateOffsets()[0]);
    // Both pointers are set by the runtime, not by the text: the player must know its own bank and
    // the group that its reference named.
    EXPECT_EQ(player->pModuleBank, Bank(h));
    EXPECT_EQ(player->psamplegroup->Entries()[0].priority, 7);
    EXPECT_EQ(player->psamplegroup->Entries()[0].azimuth[0], 64);
    engine->Release();
}

// A synthesised noise that names its middle keeps to a band about it, its
// peak at the level.
TEST(QumsBankJson, ANoiseThatNamesItsMiddleKeepsToItsBandAtItsLevel)
{
    // Half an octave centred on 6000 Hz runs from about 5045 to 7135 Hz, so the band measured
    // below lies well inside it.
    const QumsBankSource src = QumsBankSourceFromJson(R"({"samples": [{"synth": "noise", "rate": 32000, "hz": 6000,
      "octaves": 0.5, "seconds": 0.25, "level": 0.25, "loopStart": 0}]})");
    ASSERT_EQ(src.samples.size(), 1u);
    const std::vector<uint8_t>& file = src.samples[0];
    qv::audio::core::SndPlayerHeader h;
    const uint8_t* at = qv::audio::core::UnpackHeader(file.data(), &h);
    ASSERT_EQ(h.codec, qv::audio::core::SNDPLAYER_CODEC_SIGN16BIG_INT);
    std::vector<double> v;
    // Walks the chunks by their stored size up to the end of the file. Each read is told how many
    // bytes remain, and a refused chunk ends the test instead of moving by a size that was not
    // read.
    for (qv::audio::core::SndPlayerChunk c; at < file.data() + file.size(); at += c.size) {
        ASSERT_TRUE(qv::audio::core::ReadChunk(0, at, uint32_t(file.data() + file.size() - at), &c));
        // Samples are byte pairs with the high byte first, scaled to -1 up to 1. Testing i + 1
        // keeps a single last byte from being read as half a pair.
        for (uint32_t i = 0; i + 1 < c.blockBytes; i += 2)
            v.push_back(int16_t(uint16_t(c.pBlock[i] << 8 | c.pBlock[i + 1])) / 32768.0);
    }
    // 32000 Hz for 0.25 seconds is 8000 samples.
    ASSERT_EQ(v.size(), 8000u);
    double peak = 0.0;
    for (double s : v) peak = std::fmax(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.25, 0.001);
    // The mean power of the sample's spectrum from `lo` to `hi` Hz, 100 Hz apart.
    const auto power_in = [&](double lo, double hi) {
        double sum = 0.0;
        int bins = 0;
        for (double hz = lo; hz <= hi; hz += 100.0, ++bins) {
            std::complex<double> s;
            // Correlates the whole signal with one frequency, a direct Fourier sum, so no
            // transform length has to be matched.
            for (size_t i = 0; i < v.size(); ++i) s += v[i] * std::polar(1.0, -2.0 * M_PI * hz * double(i) / 32000.0);
            sum += std::norm(s);
        }
        // Dividing by the number of frequencies makes bands of different width comparable: 11 of
        // them in the middle, 19 below and 21 above.
        return sum / bins;
    };
    const double band = power_in(5500.0, 6500.0);
    // A factor of 100 in power is 20 dB.
    EXPECT_GT(band, 100.0 * power_in(200.0, 2000.0)) << "below";
    EXPECT_GT(band, 100.0 * power_in(13000.0, 15000.0)) << "above";
}

TEST_F(QumsRuntime, DamagedBanksAreRefusedByName)
{
    // Stays unchanged: each case damages a fresh copy in one place, so a refusal can be traced to
    // that one field.
    const std::vector<uint8_t> good = QSimpleBank(*this);
    const auto h = [&](const std::vector<uint8_t>& b) { return *reinterpret_cast<const ModuleBank*>(b.data()); };
    const ModuleBank hd = h(good);
    const uint32_t rec = uint32_t(hd.moduleoffset);
    const Module mod = *reinterpret_cast<const Module*>(good.data() + rec);
    const struct {
        const char* what;
        // A byte offset into the image: small numbers are fields of the bank header, those from
        // rec fields of the module record, and those from pcode fields of the first component.
        uint32_t at;
        int32_t value;
    } cases[] = {
        {"total size past the file", 20, hd.totalsize + 4},
        {"resident size past the total", 24, hd.totalsize + 1},
        {"module records past the bank", 10, 200},
        {"pointer table outside", 52, hd.totalsize},
        {"interface table outside", 56, -4},
        {"template outside", rec + 44, hd.residentsize},
        {"destroy state outside", rec + 52, mod.datasize},
        {"component type unknown", mod.pcode + 0, 77},
        {"state larger than the instance", mod.pcode + 12, 4000},
        {"routing writes outside", mod.pcode + 8, 4000},
        {"sample bank without a place", 36, 64},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        // The type is a single byte. Writing four would damage the fields after it as well, and
        // the refusal would no longer prove that the type is checked.
        if (c.at == mod.pcode) bad[c.at] = uint8_t(c.value);
        else std::memcpy(bad.data() + c.at, &c.value, 4);
        EXPECT_EQ(Add(bad), QUMS_ERR_BADBANK) << c.what;
    }
    // The header still claims the full size, so the loader has to compare it with the bytes it was
    // given.
    EXPECT_EQ(Add(std::vector<uint8_t>(good.begin(), good.begin() + 60)), QUMS_ERR_BADBANK) << "short file";
    // Banks the writer lays out faithfully but whose states would let a
    // component leave its state: too small for its counts, or a routing
    // that writes a count.
    QumsBankSource small;
    // A count of 3 needs a 4-byte head and three words, 16 bytes, but the state has 8.
    small.modules.push_back(ModuleOf("Engine", {Destructor(), Destroy(), Comp(COMPONENT_ADD, QumsStateBytes().u8(3).zero(3).i32(1))}));
    EXPECT_EQ(Add(WriteQumsBank(small)), QUMS_ERR_BADBANK) << "an add of three inputs with one";
    QumsBankSource aimed;
    aimed.modules.push_back(ModuleOf("Engine", {Destructor(), Destroy(), Counter(0, 9, 0, 1, 1, -1),
                                                Comp(COMPONENT_ADD, QumsStateBytes().u8(1).zero(3).i32(1))}));
    // 24 bytes from the counter's start is the first byte of the add's state, its count. A result
    // written there would change how many inputs are read at run time, after the load checks are
    // done.
    aimed.modules[0].components[2].routings = {{-1, 24}};
    EXPECT_EQ(Add(WriteQumsBank(aimed)), QUMS_ERR_BADBANK) << "a routing into an add's count";
    // Four bytes further is the add's single input, an allowed target.
    aimed.modules[0].components[2].routings = {{-1, 28}};
    EXPECT_GT(Add(WriteQumsBank(aimed)), 0) << "the same routing into its input";
    // The undamaged image still loads after all the refusals, so they left nothing behind that
    // blocks a later bank.
    EXPECT_GT(Add(good), 0);
}

}  // namespace

// The snapshot controller: selection by the selector text, fades by the
// system's elapsed time with each shape, switches, texts and pointers.
#include <cmath>

#include "ControllerTestSupport.h"

namespace snapshot_controller_test {

using namespace controller_test;

// Builds a patch with one snapshot controller for each scenario, drives it through its parameters
// and compares the outputs after timed updates. Make registers and constructs the patch, Select
// writes the selector text, and Step sets the elapsed time and runs Update, after which the output
// readers fetch the results. All of these helpers work on the shared patch p, so Make has to run
// before any of them. The last test calls no Update: it hands start and end values to the
// interpolation functions and reads back what they wrote to the patch.
struct SnapshotControllerTest : ::testing::Test {
    AudioTestAllocator allocator;
    Controllers c{&allocator};
    ctl::Patch* p = nullptr;

    void SetUp() override { c.RegisterKinds(); }
    void TearDown() override
    {
        if (p) p->Release();
    }
    // Outputs Out (float), OutI (int), OutD (double), OutT (text), OutP
    // (pointer); inputs of snapshots "A" and "B"; fade time Fade.
    void Make(uint8_t fadeType, const char* fadeTime = "Fade")
    {
        if (p) p->Release();
        // The counter gives each patch a name of its own (Snap0, Snap1, ...), because one test
        // calls Make several times against the same controllers object.
        const std::string name = "Snap" + std::to_string(made++);
        W w;
        w.name = name;
        // Snapshot B drives Out alone, so after selecting it the other outputs still hold these
        // defaults: 0, 0.0, "start" and a null pointer. Later fades to A start from them.
        w.parameters = {Text("Sel", ""),           Value("Fade", TYPE_FLOAT, 2.0), Value("Out", TYPE_FLOAT, 0.0),
                        Value("OutI", TYPE_INT, 0), Value("OutD", TYPE_DOUBLE, 0.0), Text("OutT", "start"),
                        Value("OutP", TYPE_POINTER), Value("A", TYPE_FLOAT, 100.0), Value("AI", TYPE_INT, -100),
                        Value("AD", TYPE_DOUBLE, 100.0), Text("AT", "alpha"), Value("AP", TYPE_POINTER),
                        Value("B", TYPE_FLOAT, 0.0)};
        W::ControllerEntry e;
        e.kind = "Sna0";
        e.snapshots.selector = "Sel";
        e.snapshots.snapshots = {
            {"A", fadeTime,
             {{"A", "Out", TYPE_FLOAT, fadeType}, {"AI", "OutI", TYPE_INT, fadeType}, {"AD", "OutD", TYPE_DOUBLE, fadeType},
              {"AT", "OutT", TYPE_STRING32, fadeType}, {"AP", "OutP", TYPE_POINTER, fadeType}}},
            {"B", fadeTime, {{"B", "Out", TYPE_FLOAT, fadeType}}},
        };
        w.controllers = {e};
        ASSERT_NE(c.Register(w), nullptr);
        p = c.Create(name.c_str());
        ASSERT_NE(p, nullptr);
        p->Construct();
        // The cast makes T void*, so the value is put as a void* under TYPE_POINTER rather than as
        // an int*.
        Set("AP", static_cast<void*>(&marker));
    }
    ParameterHandle H(const char* name, Type type)
    {
        ParameterHandle h;
        EXPECT_EQ(p->GetParameterHandle(name, type, h), ERROR_OK) << name;
        return h;
    }
    template <typename T>
    void Set(const char* name, T v)
    {
        p->Put(H(name, TypeFor(v)), v);
    }
    static Type TypeFor(float) { return TYPE_FLOAT; }
    static Type TypeFor(int) { return TYPE_INT; }
    static Type TypeFor(double) { return TYPE_DOUBLE; }
    static Type TypeFor(void*) { return TYPE_POINTER; }
    void Select(const char* name)
    {
        char text[32] = {};
        // At most 31 characters go into the zeroed 32-byte buffer, so the text stays terminated
        // even when a longer name is cut.
        std::strncpy(text, name, 31);
        p->SetParameter(H("Sel", TYPE_STRING32), text);
    }
    void Step(float seconds)
    {
        // The elapsed time has to be in place before Update, which advances the fade by it.
        c.system.SetElapsedTime(seconds);
        p->Update();
    }
    float Out() { return p->Get<float>(H("Out", TYPE_FLOAT)); }
    int OutI() { return p->Get<int>(H("OutI", TYPE_INT)); }
    double OutD() { return p->Get<double>(H("OutD", TYPE_DOUBLE)); }
    std::string OutT()
    {
        char t[32];
        p->GetParameter(H("OutT", TYPE_STRING32), t);
        // strnlen bounds the read, so a text that fills all 32 bytes without a terminator is still
        // read correctly.
        return std::string(t, strnlen(t, 32));
    }
    int made = 0;
    int marker = 0;
    void* pointer = &marker;
    void* OutP() { return p->Get<void*>(H("OutP", TYPE_POINTER)); }
};

TEST_F(SnapshotControllerTest, TheFirstSelectionEndsInItsOwnUpdate)
{
    Make(FADETYPE_LINEAR);
    Select("A");
    // Fade is 2.0 seconds, so a fading selection would stand at a quarter here (Out at 25). The
    // full values show that the first selection does not fade.
    Step(0.5f);
    EXPECT_EQ(Out(), 100.0f);
    EXPECT_EQ(OutI(), -100);
    EXPECT_EQ(OutD(), 100.0);
    EXPECT_EQ(OutT(), "alpha");
    EXPECT_EQ(p->Get<void*>(H("OutP", TYPE_POINTER)), pointer);
    EXPECT_FALSE(static_cast<Snapshot*>(p->mpControllers)->mFadeInProgress);
}

TEST_F(SnapshotControllerTest, ALinearFadeOfTwoSecondsInHalfSecondSteps)
{
    Make(FADETYPE_LINEAR);
    Select("B");
    Step(0.5f);  // the first selection: at once
    Select("A");
    // Each step is 0.5 of 2.0 seconds, a quarter of the way: Out climbs from 0 by 25, while OutI
    // falls from 0 by 25.
    const float want[] = {25.0f, 50.0f, 75.0f, 100.0f};
    const int wantI[] = {-25, -50, -75, -100};
    for (int i = 0; i < 4; ++i) {
        Step(0.5f);
        EXPECT_FLOAT_EQ(Out(), want[i]) << i;
        EXPECT_EQ(OutI(), wantI[i]) << i;
        EXPECT_DOUBLE_EQ(OutD(), want[i]) << i;
    }
    EXPECT_FALSE(static_cast<Snapshot*>(p->mpControllers)->mFadeInProgress);
}

TEST_F(SnapshotControllerTest, SwitchesTextsAndPointersByFadeType)
{
    struct Case {
        uint8_t type;
        float valueMidFade;
        const char* textMidFade;
    };
    const Case cases[] = {
        {FADETYPE_LINEAR, 25.0f, "alpha"},
        {FADETYPE_SWITCHATSTART, 100.0f, "alpha"},
        {FADETYPE_SWITCHATEND, 0.0f, "start"},
        {7, 0.0f, "alpha"},  // an unknown shape holds the output until the end
    };
    for (const Case& k : cases) {
        Make(k.type);
        Select("B");
        Step(0.5f);
        EXPECT_EQ(OutP(), nullptr);
        Select("A");
        Step(0.5f);
        EXPECT_FLOAT_EQ(Out(), k.valueMidFade) << int(k.type);
        EXPECT_EQ(OutT(), k.textMidFade) << int(k.type);
        EXPECT_EQ(OutP(), pointer) << int(k.type);  // pointers change at selection
        // With the step above, these three make up the full 2.0 seconds, where every shape has to
        // arrive at the same end value.
        for (int i = 0; i < 3; ++i) Step(0.5f);
        EXPECT_EQ(Out(), 100.0f) << int(k.type);
        EXPECT_EQ(OutT(), "alpha") << int(k.type);
    }
}

TEST_F(SnapshotControllerTest, ReselectingRestartsFromThePresentOutputsAndUnknownNamesChangeNothing)
{
    Make(FADETYPE_LINEAR);
    Select("B");
    Step(0.5f);
    Select("A");
    Step(0.5f);
    EXPECT_FLOAT_EQ(Out(), 25.0f);
    Select("B");
    Step(0.5f);
    EXPECT_FLOAT_EQ(Out(), 18.75f);  // from 25 toward 0, a quarter of the way
    Select("Nobody");
    Step(0.5f);
    EXPECT_FLOAT_EQ(Out(), 12.5f);  // the running fade goes on
    // The selector text is remembered even though no snapshot bears that name.
    EXPECT_STREQ(static_cast<Snapshot*>(p->mpControllers)->mCurrentSnapshotName, "Nobody");
    Select("A");
    Step(0.5f);
    // 12.5 + 0.25 * 87.5 = 34.375; a restart from B's end value of 0 would give 25 instead.
    EXPECT_FLOAT_EQ(Out(), 12.5f + 0.25f * (100.0f - 12.5f));  // from the present value
}

TEST_F(SnapshotControllerTest, TheFadersShapes)
{
    Make(FADETYPE_LINEAR);
    const ParameterHandle f = H("Out", TYPE_FLOAT), i = H("OutI", TYPE_INT), d = H("OutD", TYPE_DOUBLE);
    ParameterFadeState s;
    s.startValue.asFloat = 10.0f;
    s.endValue.asFloat = 20.0f;
    SineInterpolateFloat(p, s, f, 0.5f);
    // The expected value is computed in single precision, like the fader's, because the comparison
    // is exact. Half way gives about 10 + 0.7071 * 10 = 17.07.
    EXPECT_EQ(Out(), 10.0f + std::sin(0.5f * 1.5707964f) * 10.0f);
    InverseSineInterpolateFloat(p, s, f, 0.5f);
    // The inverse shape starts slowly: 1.5 quarter turns give 1 - 0.7071 = 0.2929, so about 12.93
    // at half way.
    EXPECT_EQ(Out(), 10.0f + (1.0f - std::sin(1.5f * 1.5707964f)) * 10.0f);
    s.startValue.asDouble = 0.0;
    s.endValue.asDouble = 1.0;
    SineInterpolateDouble(p, s, d, 1.0f);
    EXPECT_EQ(OutD(), std::sin(double(1.5707964f)));  // not quite 1: the single-precision quarter turn
    s.startValue.asInt = 0;
    s.endValue.asInt = -3;
    LinearInterpolateInt(p, s, i, 0.5f);
    EXPECT_EQ(OutI(), -1);  // -1.5 truncated toward zero
    s.endValue.asInt = 3;
    InverseSineInterpolateInt(p, s, i, 0.5f);
    // 3 * 0.2929 is about 0.88, which truncates to 0.
    EXPECT_EQ(OutI(), int(3.0 * (1.0 - std::sin(1.5 * double(1.5707964f)))));
}

}  // namespace snapshot_controller_test

// Tests of the input host: scripted remotes, pads and keys frame by frame,
// refusal of malformed scripts, direct injection and the device calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/input/InputHost.h"
#include "host/input/LGFF.h"

namespace {

// The scripts, devices and frame count live in the host layer, not in this object, so each test
// resets them before and after itself. The key and attach records below are not part of that
// reset.
struct InputHost : ::testing::Test {
    void SetUp() override { InputHostReset(); }
    void TearDown() override { InputHostReset(); }

    // Reads a channel that must be connected. There is room for 16 samples, but the input host
    // gives one per read; an absent remote gives 0 and fails the check here.
    static KPADStatus Read(s32 chan)
    {
        KPADStatus samples[16];
        EXPECT_EQ(KPADRead(chan, samples, 16), 1);
        return samples[0];
    }
};

// The keyboard callbacks are plain functions without a context argument, so they leave their
// records in globals. A test that uses them clears them first.
std::vector<KBDKeyEvent> gKeys;
std::vector<int> gAttached;
void OnKey(KBDKeyEvent* e) { gKeys.push_back(*e); }
void OnAttach(KBDDevEvent* e) { gAttached.push_back(e->channel); }
// A detach is stored as -1 minus the channel, so that channel 0 leaving (-1) differs from channel
// 0 arriving (0).
void OnDetach(KBDDevEvent* e) { gAttached.push_back(-1 - e->channel); }

TEST_F(InputHost, ScriptDrivesTheRemoteFrameByFrame)
{
    ASSERT_TRUE(InputHostLoadScriptText("# demo\n"
                                        "2 remote0 ext=nunchuk buttons=A|Z stick=0.5,-1 acc=0,0,1\n"
                                        "\n"
                                        "4 remote0 ext=nunchuk buttons=Z pointer=0.25,-0.5\n"
                                        "6 remote0 absent\n",
                                        "demo"));
    EXPECT_EQ(InputHostGetBackend(), INPUT_HOST_SCRIPT);
    KPADStatus s[16];
    // The script's first line is for frame 2, so until then the remote is not there and a read
    // yields no samples.
    InputHostBeginFrame(0);
    EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NO_CONTROLLER);
    EXPECT_EQ(KPADRead(0, s, 16), 0);

    InputHostBeginFrame(2);
    u32 type = 99;
    EXPECT_EQ(WPADProbe(0, &type), WPAD_ERR_NONE);
    EXPECT_EQ(type, WPAD_DEV_FREESTYLE);
    KPADStatus k = Read(0);
    EXPECT_EQ(k.wpad_err, WPAD_ERR_NONE);
    EXPECT_EQ(k.hold, WPAD_BUTTON_A | WPAD_BUTTON_Z);
    // Nothing was held before this frame, so both buttons count as newly pressed.
    EXPECT_EQ(k.trig, WPAD_BUTTON_A | WPAD_BUTTON_Z);
    EXPECT_FLOAT_EQ(k.ex_status.fs.stick.x, 0.5f);
    EXPECT_FLOAT_EQ(k.ex_status.fs.stick.y, -1.0f);
    EXPECT_FLOAT_EQ(k.acc.z, 1.0f);
    // acc_value is the length of the acceleration vector: for 0,0,1 it is 1.
    EXPECT_FLOAT_EQ(k.acc_value, 1.0f);

    InputHostBeginFrame(3);  // held: no new trigger
    k = Read(0);
    EXPECT_EQ(k.hold, WPAD_BUTTON_A | WPAD_BUTTON_Z);
    EXPECT_EQ(k.trig, 0u);

    InputHostBeginFrame(4);
    k = Read(0);
    // From A and Z down to Z alone: the button that went is A, while Z stays held.
    EXPECT_EQ(k.release, WPAD_BUTTON_A);
    // A script line gives the whole state of its device. Frame 4's line has no acc field, so the
    // remote returns to rest instead of keeping 0,0,1 from frame 2.
    EXPECT_FLOAT_EQ(k.acc.y, -1.0f);   // neutral again
    EXPECT_EQ(k.dpd_valid_fg, 0);      // pointing is off
    // The script already supplies a pointer position; it shows up once pointing is enabled, and in
    // the same frame.
    KPADEnableDPD(0);
    k = Read(0);
    EXPECT_EQ(k.dpd_valid_fg, 1);
    EXPECT_FLOAT_EQ(k.pos.x, 0.25f);
    EXPECT_FLOAT_EQ(k.pos.y, -0.5f);

    // Frame 6's "absent" line was jumped over, yet it must take effect: a frame applies the lines
    // due up to it, not just those with its own number.
    InputHostBeginFrame(7);  // frames may be skipped
    EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NO_CONTROLLER);
}

TEST_F(InputHost, ScriptDrivesPadsAndExtensions)
{
    ASSERT_TRUE(InputHostLoadScriptText("1 pad2 buttons=B|X|START stick=100,-128 substick=-60,10 triggers=150,0\n"
                                        "1 remote1 ext=mpls+classic cbuttons=HOME|ZR lstick=-1,0.5 triggers=0.5,1 "
                                        "mprate=1.5,0,0\n"
                                        "3 pad2 absent\n",
                                        "pads"));
    InputHostBeginFrame(1);
    PADStatus pads[4];
    // The returned mask has a bit for each channel with a pad; the others carry the error in their
    // own entry.
    EXPECT_EQ(PADRead(pads), PAD_CHAN2_BIT);
    EXPECT_EQ(pads[0].err, PAD_ERR_NO_CONTROLLER);
    EXPECT_EQ(pads[2].err, PAD_ERR_NONE);
    // B is 0x0200, X 0x0400 and START 0x1000, together 0x1600.
    EXPECT_EQ(pads[2].button, 0x1600);
    EXPECT_EQ(pads[2].triggerLeft, 150);
    // Clamping changes the array in place, so raw values have to be checked before it. Here 100
    // and -128 become 72 and -72, -60 becomes -59 on the second stick, and 10 is within its limit
    // and stays.
    PADClamp(pads);
    EXPECT_EQ(pads[2].stickX, 72);
    EXPECT_EQ(pads[2].stickY, -72);
    EXPECT_EQ(pads[2].substickX, -59);
    EXPECT_EQ(pads[2].substickY, 10);

    const KPADStatus k = Read(1);
    EXPECT_EQ(k.dev_type, WPAD_DEV_MPLS_CLASSIC);
    // The classic controller's buttons come from cbuttons and have a hold and trigger state of
    // their own, apart from the remote's.
    EXPECT_EQ(k.ex_status.cl.hold, WPAD_CL_BUTTON_HOME | WPAD_CL_TRIGGER_ZR);
    EXPECT_EQ(k.ex_status.cl.trig, WPAD_CL_BUTTON_HOME | WPAD_CL_TRIGGER_ZR);
    EXPECT_FLOAT_EQ(k.ex_status.cl.lstick.x, -1.0f);
    EXPECT_FLOAT_EQ(k.ex_status.cl.rtrigger, 1.0f);
    EXPECT_FLOAT_EQ(k.mpls.mpls.x, 1.5f);
    EXPECT_FLOAT_EQ(k.mpls.dir.Y.y, 1.0f);

    InputHostBeginFrame(3);
    EXPECT_EQ(PADRead(pads), 0u);
    // The entry is cleared as well as missing from the mask; otherwise the old 0x1600 would still
    // read as pressed buttons.
    EXPECT_EQ(pads[2].button, 0);
}

// Start-up's lines act in start-up's frames, before frame 0; those start-up
// did not reach act at frame 0, before frame 0's own. Start-up frames end
// with frame 0.
TEST_F(InputHost, StartupLinesActBeforeFrameZero)
{
    ASSERT_TRUE(InputHostLoadScriptText("startup 2 remote0 buttons=A\n"
                                        "startup 4 remote0\n"
                                        "startup 900 kbd0 tap=Return\n"
                                        "0 remote0 buttons=B\n",
                                        "startup"));
    KBDInit(reinterpret_cast<void*>(1), nullptr, nullptr, OnKey);
    gKeys.clear();
    // These frames take no number: each call moves on by one, starting from 0, so the third call
    // reaches the line for frame 2.
    InputHostBeginStartupFrame();  // start-up frame 0
    InputHostBeginStartupFrame();
    EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NO_CONTROLLER);
    InputHostBeginStartupFrame();  // 2
    EXPECT_EQ(Read(0).trig, WPAD_BUTTON_A);
    InputHostBeginStartupFrame();
    // Start-up frame 3 has no line of its own, so the state of frame 2 stands.
    EXPECT_EQ(Read(0).hold, WPAD_BUTTON_A);
    InputHostBeginStartupFrame();  // 4
    EXPECT_EQ(Read(0).release, WPAD_BUTTON_A);
    EXPECT_TRUE(gKeys.empty());

    InputHostBeginFrame(0);
    // A tap is two events, the press and the release. The line for start-up frame 900 was still
    // waiting when frame 0 began.
    EXPECT_EQ(gKeys.size(), 2u) << "start-up's last line, not reached, came at frame 0";
    EXPECT_EQ(Read(0).hold, WPAD_BUTTON_B);
    InputHostBeginStartupFrame();
    // Had another frame begun, B would merely be held and its trigger would be gone. Reading twice
    // in one frame gives the same trigger, since edges are worked out per frame and not per read.
    EXPECT_EQ(Read(0).trig, WPAD_BUTTON_B) << "no start-up frame after frame 0: frame 0's state stands";
}

TEST_F(InputHost, MalformedLinesRefuseTheScriptNamingTheLine)
{
    // The message is the beginning of the expected error, with the script's name and the line
    // number; the rest of the wording may vary.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 remote0\nx remote0\n", "bad.txt:2: bad frame number"},
        {"5 remote0\n4 remote0\n", "bad.txt:2: frame numbers go backwards"},
        {"1 remote4\n", "bad.txt:1: unknown device"},
        {"1 remote0 buttons=A|Q\n", "bad.txt:1: bad remote buttons"},
        {"1 remote0 stick=0,0\n", "bad.txt:1: nunchuk field without a nunchuk"},
        {"1 remote0 ext=wheel\n", "bad.txt:1: unknown extension"},
        {"1 remote0 acc=1,2\n", "bad.txt:1: acc needs"},
        {"1 remote0 acc=1,2,nan\n", "bad.txt:1: acc needs"},
        {"1 pad0 stick=0,200\n", "bad.txt:1: sticks need"},
        {"\n\n1 kbd0 press=NoSuchKey\n", "bad.txt:3: bad key"},
        {"1 kbd0\n", "bad.txt:1: a keyboard line needs an event"},
        {"1\n", "bad.txt:1: a frame number and a device are needed"},
        {"1 pad0 buttons=A extra\n", "bad.txt:1: unknown word"},
        {"0x10 pad0\n", "bad.txt:1: bad frame number"},  // frame numbers are decimal
        {"+1 pad0\n", "bad.txt:1: bad frame number"},
        {"1 remote0 pointer=1.5,0\n", "bad.txt:1: pointer needs x,y within 1"},
        {"1 remote0 pointer=0,-1.01\n", "bad.txt:1: pointer needs x,y within 1"},
        {"0 remote0\nstartup 5 remote0\n", "bad.txt:2: start-up lines come before frame 0's"},
        {"startup 5 remote0\nstartup 4 remote0\n", "bad.txt:2: frame numbers go backwards"},
        {"startup remote0\n", "bad.txt:1: a frame number and a device are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(InputHostLoadScriptText(c.text, "bad.txt"));
        // rfind with position 0 can match at the start alone, which makes it a test for a prefix.
        EXPECT_EQ(std::string(InputHostScriptError()).rfind(c.message, 0), 0u) << InputHostScriptError();
    }
    const std::string longLine = "1 pad0 " + std::string(2000, 'x') + "\n";
    EXPECT_FALSE(InputHostLoadScriptText(longLine.c_str(), "long"));
    EXPECT_STREQ(InputHostScriptError(), "long:1: line too long");
    // A refused script leaves nothing behind.
    InputHostBeginFrame(10);
    // Frame 10 is later than the good first lines of the refused scripts, such as "1 remote0", so
    // one that had been kept would have connected a remote by now.
    EXPECT_EQ(WPADProbe(0, nullptr), WPAD_ERR_NO_CONTROLLER);
}

TEST_F(InputHost, ScriptFileIsReadAndMissingFileRefused)
{
    // mkstemp writes the unique name into this array, so it cannot be a pointer to a literal.
    char path[] = "/tmp/inputscriptXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The stream takes over the descriptor, and fclose closes both.
    std::FILE* f = fdopen(fd, "w");
    std::fputs("0 pad0 buttons=A\n", f);
    std::fclose(f);
    EXPECT_TRUE(InputHostLoadScript(path));
    InputHostBeginFrame(0);
    PADStatus pads[4];
    PADRead(pads);
    EXPECT_EQ(pads[0].button, PAD_BUTTON_A);
    // Removing the file gives the missing-file case, and also frees the name for the FIFO made
    // further down.
    std::remove(path);
    EXPECT_FALSE(InputHostLoadScript(path));
    EXPECT_EQ(InputHostScriptError(), std::string(path) + ": cannot open");
    // Only a regular file is a script: a FIFO without a writer is refused at
    // once instead of blocking for ever, and so are a folder and a device.
    ASSERT_EQ(mkfifo(path, 0600), 0);
    // The cast makes the elements one type, as the list needs: path alone would decay to char*,
    // the literals to const char*.
    for (const char* other : {static_cast<const char*>(path), "/tmp", "/dev/null"}) {
        EXPECT_FALSE(InputHostLoadScript(other));
        EXPECT_EQ(InputHostScriptError(), std::string(other) + ": not a regular file");
    }
    std::remove(path);
}

TEST_F(InputHost, FrameNumbersAreDecimalAndThePointerSpansMinusOneToOne)
{
    // "010" must mean ten; read as octal it would be 8 and act too early. Two lines may share a
    // frame number, as numbers only must not go backwards.
    ASSERT_TRUE(InputHostLoadScriptText("010 pad0 buttons=A\n"
                                        "10 remote0 pointer=-1,1\n",
                                        "decimal"));
    PADStatus pads[4];
    InputHostBeginFrame(9);
    PADRead(pads);
    EXPECT_EQ(pads[0].err, PAD_ERR_NO_CONTROLLER);  // not frame 8, as octal would have it
    InputHostBeginFrame(10);
    PADRead(pads);
    EXPECT_EQ(pads[0].button, PAD_BUTTON_A);
    KPADEnableDPD(0);
    const KPADStatus k = Read(0);
    // The limits themselves are allowed; 1.5 and -1.01 are refused in the malformed cases.
    EXPECT_FLOAT_EQ(k.pos.x, -1.0f);
    EXPECT_FLOAT_EQ(k.pos.y, 1.0f);
}

TEST_F(InputHost, ScriptedKeysReachTheKeyboardLibrary)
{
    gKeys.clear();
    gAttached.clear();
    // Events on one line happen in the order written, which is why LShift stands before K.
    ASSERT_TRUE(InputHostLoadScriptText("2 kbd0 tap=F3 press=LShift press=K\n"
                                        "3 kbd0 repeat=K release=K release=LShift press=CapsLock release=CapsLock\n"
                                        "4 kbd1 attach\n",
                                        "keys"));
    static char mem[KBD_MEM_SIZE];
    // The script has to be loaded first: starting the library reports keyboard 0 at once, whereas
    // keyboard 1 waits for its line at frame 4.
    EXPECT_EQ(KBDInit(mem, OnAttach, OnDetach, OnKey), KBD_SUCCESS);
    ASSERT_EQ(gAttached, std::vector<int>{0});  // the script's keyboard is plugged
    InputHostBeginFrame(1);
    EXPECT_TRUE(gKeys.empty());
    InputHostBeginFrame(2);
    // The F3 tap gives two events, LShift and K one each. 60 and 14 are the USB HID usage numbers
    // of F3 and K.
    ASSERT_EQ(gKeys.size(), 4u);
    EXPECT_EQ(gKeys[0].hid, 60);
    EXPECT_EQ(gKeys[0].mode, KBD_KM_DOWN);
    EXPECT_EQ(gKeys[1].mode, KBD_KM_NULL);
    EXPECT_EQ(gKeys[3].hid, 14);
    EXPECT_EQ(gKeys[3].unicode, 'K');  // shifted
    EXPECT_NE(gKeys[3].modState & KBD_MS_SHIFT, 0u);
    InputHostBeginFrame(3);
    // Five more events follow the first four, at indexes 4 to 8.
    ASSERT_EQ(gKeys.size(), 9u);
    EXPECT_EQ(gKeys[4].mode, KBD_KM_REPEAT);
    // Index 6 is the release of LShift itself: the event already carries the state after it.
    EXPECT_EQ(gKeys[6].modState & KBD_MS_SHIFT, 0u);
    // Index 8 is the release of CapsLock, and the lock is still on: pressing it toggles a state
    // that letting go does not undo.
    EXPECT_NE(gKeys[8].modState & KBD_MS_CAPS_LOCK, 0u);
    KBDModState mods = 0;
    EXPECT_EQ(KBDGetModState(0, &mods), KBD_SUCCESS);
    EXPECT_EQ(mods, KBD_MS_CAPS_LOCK);
    InputHostBeginFrame(4);
    EXPECT_EQ(gAttached, (std::vector<int>{0, 1}));
}

TEST_F(InputHost, InjectionAndDeviceCalls)
{
    KPADStatus status;
    InputHostNeutralRemote(&status, WPAD_DEV_CORE);
    status.hold = WPAD_BUTTON_B;
    // An injected remote can be read at once, without a new frame, and its buttons count as newly
    // pressed.
    InputHostSetRemote(2, &status);
    KPADStatus k = Read(2);
    EXPECT_EQ(k.trig, WPAD_BUTTON_B);
    InputHostBeginFrame(0);
    // The injected state stays until replaced, so in the next frame B is held and no longer a
    // trigger.
    EXPECT_EQ(Read(2).trig, 0u);

    WPADControlMotor(2, WPAD_MOTOR_RUMBLE);
    EXPECT_TRUE(WPADHostIsMotorOn(2));
    // Disconnecting stops the motor straight away; the missing controller is checked after the
    // next frame has begun.
    WPADDisconnect(2);
    EXPECT_FALSE(WPADHostIsMotorOn(2));
    InputHostBeginFrame(1);
    EXPECT_EQ(WPADProbe(2, nullptr), WPAD_ERR_NO_CONTROLLER);

    // Battery information completes at the next frame.
    InputHostSetRemote(1, &status);
    InputHostSetBattery(1, 1);
    // Static, because the request finishes in a later call and the callback, a lambda without
    // captures, can reach these variables only if they are static.
    static WPADInfo info;
    static int calls = 0;
    static s32 result = 99;
    EXPECT_EQ(WPADGetInfoAsync(1, &info, [](s32, s32 r) { ++calls, result = r; }), WPAD_ERR_NONE);
    // One request per remote at a time: the first is still pending until frame 2, so the second is
    // turned away.
    EXPECT_EQ(WPADGetInfoAsync(1, &info, nullptr), WPAD_ERR_BUSY);
    EXPECT_EQ(calls, 0);
    InputHostBeginFrame(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, WPAD_ERR_NONE);
    EXPECT_EQ(info.battery, 1);
    EXPECT_TRUE(info.lowBat);
    // With no remote there the call fails at once rather than through a callback.
    EXPECT_EQ(WPADGetInfoAsync(3, &info, nullptr), WPAD_ERR_NO_CONTROLLER);

    PADStatus pad{};
    pad.button = PAD_BUTTON_Y;
    InputHostSetPad(3, &pad);
    PADStatus pads[4];
    EXPECT_EQ(PADRead(pads), PAD_CHAN3_BIT);
    PADReset(PAD_CHAN0_BIT | PAD_CHAN3_BIT);
    // Resets are counted per channel in the mask, even for channel 0, where no pad is plugged in.
    EXPECT_EQ(InputHostPadResetCount(0), 1u);
    EXPECT_EQ(InputHostPadResetCount(1), 0u);
    // One command per channel, in order. Both kinds of stop leave a motor off, and channel 1
    // counts as running although no pad was set there.
    const u32 motors[4] = {PAD_MOTOR_STOP, PAD_MOTOR_RUMBLE, PAD_MOTOR_STOP_HARD, PAD_MOTOR_RUMBLE};
    PADControlAllMotors(motors);
    EXPECT_FALSE(PADHostIsMotorOn(0));
    EXPECT_TRUE(PADHostIsMotorOn(1));
    EXPECT_TRUE(PADHostIsMotorOn(3));

    // Channels run from 0 to 3; 4 is an invalid argument, not an absent controller.
    EXPECT_EQ(WPADProbe(4, nullptr), WPAD_ERR_INVALID);
    EXPECT_EQ(KBDSetLedsRetry(4, 1), KBD_ERR_BAD_VALUE);
    EXPECT_EQ(KBDSetLedsRetry(0, 0xff), KBD_SUCCESS);
    // Of 0xff just the three lowest bits are kept, which gives 7.
    EXPECT_EQ(KBDHostGetLeds(0), 7);
}

TEST_F(InputHost, HidOpenCompletesAndCanBeBusy)
{
    static char area[HID_MEM_SIZE];
    static s32 status = 0x12345678;
    InputHostSetHidOpenBusy(1);
    // The callback's context is a u32 that carries a pointer, so this builds only where pointers
    // have 32 bits.
    auto done = [](s32 r, u32 ctx) { *reinterpret_cast<s32*>(ctx) = r; };
    EXPECT_EQ(HIDOpenAsync(area, done, reinterpret_cast<u32>(&status)), HID_ERR_BUSY);
    // A busy answer must not run the callback: the marker value is still there. One busy answer
    // was asked for, so the next call succeeds.
    EXPECT_EQ(status, 0x12345678);
    EXPECT_EQ(HIDOpenAsync(area, done, reinterpret_cast<u32>(&status)), HID_ERR_NONE);
    // The callback has already run when the call returns, without waiting for a frame.
    EXPECT_EQ(status, 0);
    EXPECT_NE(HIDOpenAsync(nullptr, done, 0), HID_ERR_NONE);
}

}  // namespace

namespace {

TEST(WheelLibrary, NoWheelEverOpens)
{
    u32 handle = 0;
    EXPECT_LT(LGFFOpen(0, &handle), 0);
    LGFFPosition position{};
    EXPECT_LT(LGFFRead(handle, &position), 0);
    // A failed read still marks the position as not read, so a caller that looks at err alone is
    // not misled by the zeros.
    EXPECT_EQ(position.err, LGFF_POSITION_NOT_READ);
    // Starts at 1 so that the check below proves the failing call wrote 0 for "connected".
    u32 value = 1;
    EXPECT_LT(LGFFGetDeviceProperty(handle, LGFF_PROPERTY_CONNECTED, &value), 0);
    EXPECT_EQ(value, 0u);
}

}  // namespace

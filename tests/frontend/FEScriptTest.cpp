// Key tracks and scripts: events while stepping, chains and loops, the
// interpolations and the flags that let settled objects cost nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngine.h"
#include "support/ThrowingAsserts.h"
#include "FEngTestSupport.h"

namespace {
// Steps scripts and key tracks by hand and checks the events they send, the values they write and
// the flags they leave. The fixture puts one running package in an engine's list; Make adds
// objects to it, and tests give them scripts and call UpdateObject with a number of ticks. The
// recording game keeps what it is told until Heard collects it. Some tests skip the package and
// call FEKeyInterp on a lone track with a local variable as its output. Scripts are filled before
// SetScript, which captures move-to starts.
struct ScriptFixture : ::testing::Test {
    ScriptFixture()
    {
        engine.pInterface = &game;
        engine.PackList.AddPackage(package);
        package->bExecuting = true;
        package->pEnginePtr = &engine;
        // Flags clear as they would after a drawn frame, whatever an earlier engine update left.
        FEPackage::uHoldDirtyFlags = 0;
    }
    FEObject* Make(unsigned long type = FE_Image)
    {
        FEObject* obj = engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(type), true);
        package->Objects.AddTail(obj);
        return obj;
    }
    // The ticks the game heard since the last call.
    std::vector<unsigned long> Heard()
    {
        std::vector<unsigned long> ticks;
        for (const HeardMessage& m : game.notified) ticks.push_back(m.msg);
        // Clearing here lets each check cover just the updates since the one before.
        game.notified.clear();
        return ticks;
    }
    RecordingGame game;
    FEngine engine;
    FEPackage* package = new FEPackage;
};

// A linear clamped track of a parameter type, 100 ticks long, at offset 0.
void MakeLinearTrack(FEKeyTrack& track, unsigned char type)
{
    track.ParamType = type;
    track.ParamSize = FEKeyTypeSize[type];
    track.InterpType = FEInterp_Linear;
    // Offset 0 is where the colour sits in the object data. It also lets a bare long or quaternion
    // serve as the whole output of FEKeyInterp.
    track.LongOffset = 0;
    track.Length = 100;
}

// Makes the script's only track a colour track with keys at 0 and `length`.
FEKeyTrack* ColourTrack(FEScript* script, const FEColor& base, const FEColor& a, const FEColor& b, long length)
{
    script->SetTrackCount(1);
    FEKeyTrack* track = &script->pTracks[0];
    MakeLinearTrack(*track, PT_Color);
    script->SetLength(length);
    // Keys hold offsets from this base, so a key of zeros yields the base colour itself.
    track->BaseKey.Set<FEColor>(base);
    track->CreateKeyAt(0)->Set<FEColor>(a);
    track->CreateKeyAt(length)->Set<FEColor>(b);
    return track;
}
}  // namespace

TEST_F(ScriptFixture, AOnceScriptFiresEveryTickOnceAndThenSettles)
{
    FEObject* obj = Make();
    FEScript* s = NewScript("Once", 100, FEScript_Once);
    AddEventEachTick(s);
    const FEColor white(0xFFFFFFFFul);
    // Both keys are zero, so the track writes white whenever it runs. A different colour that
    // survives an update therefore proves the track was skipped.
    ColourTrack(s, white, FEColor(), FEColor(), 100);
    obj->Scripts.AddTail(s);
    obj->SetScript(s, true);

    package->UpdateObject(obj, 60);
    EXPECT_EQ(Heard(), Ticks(0, 59));
    package->UpdateObject(obj, 60);
    EXPECT_EQ(Heard(), Ticks(60, 100)) << "the event at the very end fires";
    // The first step covers ticks 0 to 59. The second would reach 120 but ends at 101, one past
    // the length, so the event at 100 has fired and is not due again.
    EXPECT_EQ(s->CurTime, 101);

    // Settled: the tracks are left alone until the object is forced.
    const FEColor moved(1, 2, 3, 4);
    obj->GetObjData()->Col = moved;
    package->UpdateObject(obj, 60);
    EXPECT_EQ(s->CurTime, 101);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(obj->GetObjData()->Col, moved);
    EXPECT_EQ(obj->Flags & (FF_ColorAnimating | FF_TracksAnimating), 0ul) << "settled";
    package->UpdateObject(obj, 60);
    // The dirty flag outlasts the update in which the object settles, so it takes one more to
    // clear it.
    EXPECT_EQ(obj->Flags & FF_RenderDirty, 0ul) << "nothing left to redraw";
    obj->Flags |= FF_ForceUpdate;
    package->UpdateObject(obj, 60);
    EXPECT_EQ(obj->GetObjData()->Col, white);
    EXPECT_EQ(obj->Flags & FF_ForceUpdate, 0ul) << "consumed by the update";
    EXPECT_NE(obj->Flags & FF_RenderDirty, 0ul);
}

TEST_F(ScriptFixture, ALoopWrapsFiresBothEndsAndRecapturesItsMoveToStart)
{
    FEObject* obj = Make();
    FEScript* s = NewScript("Loop", 100, FEScript_Loop);
    AddEventEachTick(s);
    s->SetTrackCount(1);
    FEKeyTrack& move = s->pTracks[0];
    move.ParamType = PT_Vector3;
    move.ParamSize = 12;
    move.InterpType = FEInterp_MoveTo;
    move.LongOffset = FETrackOffsets[FETrack_Position];
    s->SetLength(100);
    // This key gets no value because SetScript fills it from the object's position.
    move.CreateKeyAt(0);
    move.CreateKeyAt(100)->Set<FEVector3>(FEVector3(50, 0, 0));
    obj->Scripts.AddTail(s);
    // At alpha 0 only a colour track would run, and this script has none, so the object must be
    // visible for the move to be processed.
    obj->GetObjData()->Col = FEColor(0xFFFFFFFFul);
    obj->GetObjData()->Pos = FEVector3(8, 0, 0);
    obj->SetScript(s, true);
    EXPECT_EQ(move.GetFirstDeltaKey()->Get<FEVector3>().x, 8.0f) << "starts from where the object is";
    s->CurTime = 90;
    obj->GetObjData()->Pos = FEVector3(20, 0, 0);

    package->UpdateObject(obj, 20);
    // 90 + 20 passes the end by 10. Tick 100 and tick 0 both fire at the wrap, which makes 21
    // events for a step of 20.
    std::vector<unsigned long> expected = Ticks(90, 100);
    for (unsigned long t : Ticks(0, 9)) expected.push_back(t);
    EXPECT_EQ(Heard(), expected);
    EXPECT_EQ(s->CurTime, 10);
    EXPECT_EQ(move.GetFirstDeltaKey()->Get<FEVector3>().x, 20.0f) << "the wrap captures the start again";
}

TEST_F(ScriptFixture, AChainHandsTheRestOfTheStepToTheNextScript)
{
    FEObject* obj = Make();
    FEScript* first = NewScript("First", 50, FEScript_Once);
    FEScript* second = NewScript("Second", 50, FEScript_Once);
    AddEventEachTick(first);
    AddEventEachTick(second);
    // Shifts the ids so that the heard list shows which script fired; the loop includes 50 because
    // there is an event at the end tick too.
    for (long i = 0; i <= 50; ++i) second->Events.pEvent[i].EventID += 1000;
    first->pChainTo = second;
    obj->Scripts.AddTail(first);
    obj->Scripts.AddTail(second);
    obj->SetScript(first, true);
    first->CurTime = 40;

    package->UpdateObject(obj, 30);
    // Ten of the 30 ticks bring the first script from 40 to its end at 50. The other 20 go to the
    // second, which fires its ticks 0 to 19 and stands at 20.
    std::vector<unsigned long> expected = Ticks(40, 50);
    for (unsigned long t : Ticks(1000, 1019)) expected.push_back(t);
    EXPECT_EQ(Heard(), expected);
    EXPECT_EQ(first->CurTime, 0);
    EXPECT_EQ(obj->pCurrentScript, second);
    EXPECT_EQ(second->CurTime, 20);

    // Paused, the script only clamps: no events, no chain.
    package->bExecuting = false;
    package->UpdateObject(obj, 100);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(obj->pCurrentScript, second);
    // Time goes on while paused: 20 + 100 = 120, well past the length of 50.
    EXPECT_EQ(second->CurTime, 120);
}

TEST_F(ScriptFixture, ColourChannelsTruncateTowardZero)
{
    FEObject* obj = Make();
    FEScript* s = NewScript("Fade", 100, FEScript_Once);
    ColourTrack(s, FEColor(100, 100, 100, 255), FEColor(0, 0, 0, 0), FEColor(3, -3, 1, 0), 100);
    obj->Scripts.AddTail(s);
    obj->SetScript(s, true);
    package->UpdateObject(obj, 50);
    // A half is added before the cut towards zero. The offsets 1.5, -1.5 and 0.5 become 2.0, -1.0
    // and 1.0, which gives 102, 99 and 101.
    EXPECT_EQ(obj->GetObjData()->Col, FEColor(102, 99, 101, 255));
    package->UpdateObject(obj, 50);
    // The stored offset is used as it is: 100 - 3 = 97. Adding a half and cutting -2.5 towards
    // zero would give 98.
    EXPECT_EQ(obj->GetObjData()->Col, FEColor(103, 97, 101, 255)) << "the last key is reached";
}

TEST_F(ScriptFixture, InterpolationByTypeAndAction)
{
    // Integer keys 0 at 20 and 10 at 80 in a track of length 100, base 5.
    FEKeyTrack track;
    MakeLinearTrack(track, PT_Integer);
    track.BaseKey.Set<long>(5);
    track.CreateKeyAt(20)->Set<long>(0);
    track.CreateKeyAt(80)->Set<long>(10);
    // Linear cases add the base of 5, step cases do not. Over the wrap the value falls from 10 to
    // 0 in 40 ticks: at 90 the change is -2.5, plus a half and cut it is -2, so 5 + 10 - 2 = 13.
    // At 10 it is -7.5, cut to -7, which gives 8.
    struct Case { unsigned char action; unsigned char interp; long t; long value; } cases[] = {
        {FEAction_Clamp, FEInterp_Linear, 0, 5},     // before the first key: its value
        {FEAction_Clamp, FEInterp_Linear, 50, 10},   // half way: 5 + 0 + (long)(5 + 0.5)
        {FEAction_Clamp, FEInterp_Linear, 95, 15},   // after the last key
        {FEAction_Loop, FEInterp_Linear, 90, 13},    // from 80 over the wrap to the first key at 120: a quarter
        {FEAction_Loop, FEInterp_Linear, 10, 8},     // before the first key: three quarters of the way round
        {FEAction_Loop, FEInterp_Linear, 80, 15},    // exactly at a key
        {FEAction_PingPong, FEInterp_Linear, 150, 10},  // mirrored to 50
        {FEAction_Clamp, FEInterp_Step, 50, 0},      // the key in force, as stored
        {FEAction_Clamp, FEInterp_Step, 85, 10},
        {FEAction_Clamp, FEInterp_Unchanged, 50, -7},
    };
    for (const Case& c : cases) {
        track.InterpAction = c.action;
        track.InterpType = c.interp;
        // No other case yields -7, so finding it afterwards means that nothing was written.
        long out = -7;
        FEKeyInterp(&track, c.t, &out);
        EXPECT_EQ(out, c.value) << "action " << int(c.action) << " interp " << int(c.interp) << " at " << c.t;
    }
}

TEST_F(ScriptFixture, RotationsTakeTheShorterArc)
{
    // Keys at 0 deg and 270 deg about z: half way is -45 deg, not 135 deg.
    FEKeyTrack track;
    MakeLinearTrack(track, PT_Quaternion);
    track.BaseKey.Set(FEQuaternion());
    track.CreateKeyAt(0)->Set<FEQuaternion>(FEQuaternion());
    const float half = 3.0f * 3.14159265f / 4.0f;  // half of 270 deg
    // The w here is negative, about -0.71. A quaternion and its negative are the same rotation, so
    // the short way is to blend towards the negated key, which is -90 degrees.
    track.CreateKeyAt(100)->Set<FEQuaternion>(FEQuaternion(0, 0, std::sin(half), std::cos(half)));
    FEQuaternion out;
    FEKeyInterp(&track, 50, &out);
    const float eighth = 3.14159265f / 8.0f;
    // The quaternion holds half of -45 degrees, so z is about -0.38 and w about 0.92. The long way
    // round would give 0.92 and 0.38.
    EXPECT_NEAR(out.z, -std::sin(eighth), 2e-3f);
    EXPECT_NEAR(out.w, std::cos(eighth), 2e-3f);
}

TEST_F(ScriptFixture, InvisibleObjectsOnlyAnimateTheirColour)
{
    FEObject* obj = Make();
    // A script from the type library already has its tracks, so they are looked up by kind rather
    // than counted out.
    FEScript* s = engine.TypeLib.CreateObjectScript(engine.TypeLib.FindType(FE_Image));
    s->SetName("Appear");
    s->SetLength(100);
    FEKeyTrack* colour = s->FindTrack(FETrack_Color);
    colour->BaseKey.Set<FEColor>(FEColor(255, 255, 255, 0));
    // Left at zero offset, so alpha starts at the base's 0 and the object is hidden.
    colour->CreateKeyAt(0);
    colour->CreateKeyAt(100)->Set<FEColor>(FEColor(0, 0, 0, 200));
    s->FindTrack(FETrack_Position)->CreateKeyAt(100)->Set<FEVector3>(FEVector3(100, 0, 0));
    obj->Scripts.AddTail(s);
    obj->SetScript(s, true);

    package->UpdateObject(obj, 0);
    EXPECT_EQ(obj->GetObjData()->Col.a, 0);
    EXPECT_EQ(obj->GetObjData()->Size.x, 0.0f) << "alpha 0: only the colour track ran";
    EXPECT_NE(obj->Flags & FF_ColorAnimating, 0ul);
    EXPECT_EQ(obj->Flags & FF_TracksAnimating, 0ul);
    package->UpdateObject(obj, 50);
    EXPECT_EQ(obj->GetObjData()->Col.a, 100);
    // Alpha reaches 200 * 50 / 100 = 100 in this same update and the size is written too, so the
    // colour track has to run before visibility is decided.
    EXPECT_EQ(obj->GetObjData()->Size.x, 1.0f);
    EXPECT_EQ(obj->GetObjData()->Pos.x, 100.0f) << "before its only key, the key holds";
    EXPECT_NE(obj->Flags & FF_TracksAnimating, 0ul);
    EXPECT_NE(obj->Flags & FF_RenderDirty, 0ul);
    EXPECT_TRUE(s->FindTrack(FETrack_Size)->IsAtRest()) << "a track with only its base is written once";
    EXPECT_FALSE(s->FindTrack(FETrack_Position)->IsAtRest());
}

TEST_F(ScriptFixture, EventsReachTheGameAtOnceAndButtonEventsMoveTheButton)
{
    FEObject* obj = Make();
    FEObject* other = Make();
    FEScript* s = NewScript("Events", 10, FEScript_Once);
    // An entry holds the message, its target and its tick. With one event on each tick from 0 to
    // 3, every update of 1 below fires exactly one.
    s->Events.SetCount(4);
    s->Events.pEvent[0] = {0x42, FETarget_Game, 0};
    s->Events.pEvent[1] = {FEMsg::SET_CURRENT_BUTTON, other->GUID, 1};
    s->Events.pEvent[2] = {FEMsg::SET_CURRENT_BUTTON, FETarget_AllPackages, 2};
    s->Events.pEvent[3] = {0x43, 0x7FFFFFFF, 3};
    obj->Scripts.AddTail(s);
    obj->SetScript(s, true);

    package->UpdateObject(obj, 1);
    ASSERT_EQ(game.notified.size(), 1u) << "not queued";
    EXPECT_EQ(game.notified[0], (HeardMessage{0x42, obj, reinterpret_cast<unsigned long>(package)}));
    package->UpdateObject(obj, 1);
    EXPECT_EQ(package->pCurrentButton, other);
    package->UpdateObject(obj, 1);
    EXPECT_EQ(package->pCurrentButton, nullptr) << "target 0 clears the button";
    package->UpdateObject(obj, 1);
    // The button events may have queued messages of their own, so the newest one is read from the
    // tail.
    const FEMessageNode* last = static_cast<FEMessageNode*>(engine.MsgQ.GetTail());
    EXPECT_EQ(last->MsgID, 0x43ul);
    EXPECT_EQ(last->pMsgTarget, nullptr) << "no object has the GUID: every package";
    EXPECT_EQ(last->pMsgFrom, obj);
    // Delivers what is queued while the package and the objects it refers to still exist.
    engine.ProcessMessageQueue();
}

TEST_F(ScriptFixture, TracksOfCodeAreCheckedBeforeTheyRun)
{
    FEKeyTrack track;
    track.ParamType = PT_Quaternion;
    track.ParamSize = 16;
    // Leaving the value unchanged is accepted for an integer track but not for a quaternion.
    // FailureOf returns the text of the failed check, so each line below looks for the condition
    // that must have stopped the call.
    track.InterpType = FEInterp_Unchanged;
    FEQuaternion out;
    EXPECT_NE(FailureOf([&] { FEKeyInterp(&track, 0, &out); }).find("FEKeyInterpValid"), std::string::npos);
    track.InterpType = 5;
    EXPECT_NE(FailureOf([&] { FEKeyInterp(&track, 0, &out); }).find("false"), std::string::npos);
    track.ParamType = PT_Color;
    // -1 is the lowest time allowed because it addresses the base key; -2 is the first value
    // refused.
    EXPECT_NE(FailureOf([&] { FEColor c; track.SetKeyValueAt(-2, c); }).find("tTime >= -1"), std::string::npos);

    FEObject* obj = Make();
    FEScript* s = obj->pCurrentScript;
    // Tracks count from 0, so the count itself is the first index out of range.
    EXPECT_NE(FailureOf([&] { FEKeyInterp(s, static_cast<unsigned char>(s->TrackCount), 0, obj); })
                  .find("TrackNum < pScript->TrackCount"),
              std::string::npos);
}

TEST_F(ScriptFixture, ColourKeysAreStoredAsOffsetsFromTheBase)
{
    FEKeyTrack track;
    track.ParamType = PT_Color;
    track.ParamSize = 16;
    track.SetAtRest();
    FEColor base(100, 100, 100, 100);
    FEColor key(110, 90, 100, 255);
    // Time -1 sets the base and returns false because no key is created. It comes first since the
    // key at 30 is stored relative to it: 110 - 100 = 10 and 255 - 100 = 155.
    EXPECT_FALSE(track.SetKeyValueAt(-1, base));
    EXPECT_TRUE(track.SetKeyValueAt(30, key));
    EXPECT_FALSE(track.SetKeyValueAt(30, key)) << "the key at 30 exists";
    EXPECT_EQ(track.GetFirstDeltaKey()->Get<FEColor>(), FEColor(10, -10, 0, 155));
    // The track was put at rest above; gaining a key must wake it, or the key would not be played.
    EXPECT_FALSE(track.IsAtRest());
    EXPECT_EQ(track.DeltaKeys.GetNumElements(), 1ul);
}

TEST_F(ScriptFixture, GroupsPassTheirChangeFlagsOnAndMoviesCountTheirTicks)
{
    FEGroup* group = static_cast<FEGroup*>(Make(FE_Group));
    // Created without Make, which would also put it in the package's own list; here the update can
    // reach it only through the group.
    FEObject* child = engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(FE_Image), true);
    group->Children.AddTail(child);
    FEMovie* movie = static_cast<FEMovie*>(Make(FE_Movie));
    package->Update(&engine, 30);
    EXPECT_EQ(child->GetObjData()->Col, FEColor(0xFFFFFFFFul)) << "the child's Init ran";
    EXPECT_EQ(movie->CurTime, 30ul);

    // Cleared so that a dirty flag found afterwards can only have come from the group's update.
    child->Flags = 0;
    group->Flags |= FF_ForceUpdate;
    package->UpdateObject(group, 0);
    EXPECT_NE(child->Flags & FF_RenderDirty, 0ul) << "the group's change reaches its child";
    package->bExecuting = false;
    package->Update(&engine, 30);
    // Had the pause been ignored, the second step would have brought it to 60.
    EXPECT_EQ(movie->CurTime, 30ul) << "a paused movie stands";
}

// Packaged-screen objects: setters and their change flag, clones and look-ups.
#include <gtest/gtest.h>

#include <string>

#include "frontend/localization/Localization.h"
#include "frontend/localization/WideCharHistogram.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngine.h"
#include "render/RenderFrameServices.h"
#include "render/TextureInfo.h"
#include "render/Vantor.h"
#include "FEngTestSupport.h"

namespace {
// An engine with one active package and no game interface set. The objects in these tests are
// changed and cloned directly, without sending messages.
struct ObjectFixture : ::testing::Test {
    // Takes any type number the library knows and puts the new object into the package. Objects
    // that a test creates through the library itself or by Clone stay outside it and are deleted
    // by hand.
    FEObject* Make(unsigned long type)
    {
        FEObject* obj = engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(type), true);
        package->Objects.AddTail(obj);
        return obj;
    }
    ObjectFixture() { engine.PackList.AddPackage(package); }
    FEngine engine;
    FEPackage* package = new FEPackage;
};
}  // namespace

// Position raises the flag for any difference, even 0.001. Colour lets each channel be off by 1,
// so (11, 19, 31, 199) counts as (10, 20, 30, 200), but a difference of 2 does not pass. Rotation
// is not compared at all: setting the same value still raises the flag.
TEST_F(ObjectFixture, SettersRaiseTheForceUpdateFlagOnlyForRealChanges)
{
    struct Case {
        const char* what;
        void (*set)(FEObject*);
        bool raised;
    } cases[] = {
        {"same position", [](FEObject* o) { o->SetPosition(FEVector3(1, 2, 3), false); }, false},
        {"moved by 0.001", [](FEObject* o) { o->SetPosition(FEVector3(1.001f, 2, 3), false); }, true},
        {"relative zero move", [](FEObject* o) { o->SetPosition(FEVector3(), true); }, false},
        {"colour within 1", [](FEObject* o) { o->SetColor(FEColor(11, 19, 31, 199), false); }, false},
        {"colour off by 2", [](FEObject* o) { o->SetColor(FEColor(12, 20, 30, 200), false); }, true},
        {"same rotation", [](FEObject* o) { o->SetRotation(FEQuaternion(), false); }, true},
    };
    for (const Case& c : cases) {
        FEObject* obj = Make(FE_Image);
        // Written straight into the data, past the setters, and followed by clearing Flags, so
        // whatever is raised later comes from the one call under test.
        obj->GetObjData()->Pos = FEVector3(1, 2, 3);
        obj->GetObjData()->Col = FEColor(10, 20, 30, 200);
        obj->GetObjData()->Rot = FEQuaternion();
        obj->Flags = 0;
        c.set(obj);
        EXPECT_EQ((obj->Flags & FF_ForceUpdate) != 0, c.raised) << c.what;
    }

    FEObject* user = Make(FE_Image);
    // A type number from FE_UserMin on marks an object whose data the setters leave alone.
    // Position stays at 0 and no flag is raised, although new values were given.
    user->Type = static_cast<FEObjType>(FE_UserMin);
    user->Flags = 0;
    user->SetPosition(FEVector3(5, 5, 5), false);
    user->SetColor(FEColor(0x11223344ul), false);
    user->SetRotation(FEQuaternion(0, 0, 1, 0), false);
    EXPECT_EQ(user->Flags, 0ul);
    EXPECT_EQ(user->GetObjData()->Pos.x, 0.0f);
    EXPECT_EQ(user->GetObjData()->Rot.w, 0.0f);
}

// A relative move has to reach the scripts that are not playing as well, or the object would jump
// back when one of them starts. The offset (2, 3, 4) turns the second script's base x from 10 to
// 12 and the data's z from 1 to 5.
TEST_F(ObjectFixture, RelativePositionMovesEveryScriptsBaseAndTheData)
{
    FEObject* obj = Make(FE_Image);
    FEScript* second = engine.TypeLib.CreateObjectScript(engine.TypeLib.FindType(FE_Image));
    second->SetName("Second");
    second->FindTrack(FETrack_Position)->BaseKey.Set<FEVector3>(FEVector3(10, 0, 0));
    obj->Scripts.AddTail(second);
    obj->GetObjData()->Pos = FEVector3(1, 1, 1);
    // Puts the track to rest first, so the check below proves that the move woke it. A track still
    // at rest would keep the old position.
    obj->pCurrentScript->FindTrack(FETrack_Position)->SetAtRest();

    obj->SetPosition(FEVector3(2, 3, 4), true);
    const FEKeyTrack* first = obj->pCurrentScript->FindTrack(FETrack_Position);
    EXPECT_EQ(first->BaseKey.Get<FEVector3>().y, 3.0f);
    EXPECT_FALSE(first->IsAtRest());
    EXPECT_EQ(second->FindTrack(FETrack_Position)->BaseKey.Get<FEVector3>().x, 12.0f);
    EXPECT_EQ(obj->GetObjData()->Pos.z, 5.0f);

    obj->SetRotation(FEQuaternion(0, 0, 1, 0), true);
    // The second script was never current, yet its rotation base takes the turn too.
    EXPECT_EQ(second->FindTrack(FETrack_Rotation)->BaseKey.Get<FEQuaternion>().z, 1.0f);
}

// References inside the copied tree have to be turned from the source's GUIDs to the copies', or
// pressing a clone would act on the original. References to special targets such as the game are
// kept as they are.
TEST_F(ObjectFixture, ACloneTalksToItselfAndAGroupCloneToItsOwnTree)
{
    FEObject* button = Make(FE_Image);
    button->SetName("Button");
    // The button addresses itself twice, by this response and by the script event below, since
    // both places store a GUID that Clone has to rewrite.
    button->Responses.AddTail(NewResponse(0x1234, {{FERC_SendMessage, 0x99, button->GUID}}));
    button->pCurrentScript->Events.SetCount(1);
    button->pCurrentScript->Events.pEvent[0] = {0x55, button->GUID, 0};
    button->UserParam = 7;

    FEObject* copy = button->Clone(false);
    EXPECT_NE(copy->GUID, button->GUID);
    EXPECT_EQ(copy->FindResponse(0x1234)->pResponseList[0].ResponseTarget, copy->GUID);
    EXPECT_EQ(copy->pCurrentScript->Events.pEvent[0].Target, copy->GUID);
    // The scripts are separate objects with the same ID, so look-ups by ID work in the copy while
    // each plays on its own.
    EXPECT_NE(copy->pCurrentScript, button->pCurrentScript);
    EXPECT_EQ(copy->pCurrentScript->ID, button->pCurrentScript->ID);
    EXPECT_EQ(copy->NameHash, button->NameHash);
    EXPECT_EQ(copy->UserParam, 0ul) << "the game's parameter is not copied";
    // The clone has to be created as the source's real class. A plain FEObject would lack the
    // members of an image.
    EXPECT_NE(dynamic_cast<FEImage*>(copy), nullptr);
    // A clone is not put into the package, so the test still owns it and deletes it.
    delete copy;

    FEGroup* group = static_cast<FEGroup*>(engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(FE_Group), true));
    FEObject* a = engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(FE_String), true);
    FEObject* b = engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(FE_Image), true);
    group->Children.AddTail(a);
    group->Children.AddTail(b);
    // Covers three kinds of reference: a target naming the sibling b, a button command that keeps
    // its GUID in the parameter, and a special target. As b comes after a in the list, the copy of
    // a can only be corrected once b has been copied too.
    a->Responses.AddTail(NewResponse(0x1, {{FERC_SendMessage, 0x2, b->GUID}, {FERC_SetCurrentButton, a->GUID, 0},
                                           {FERC_SendMessage, 0x3, FETarget_Game}}));
    group->Responses.AddTail(NewResponse(0x4, {{FERC_SendMessage, 0x5, b->GUID}}));
    FEGroup* twin = static_cast<FEGroup*>(group->Clone(false));
    FEObject* a2 = twin->GetFirstChild();
    FEObject* b2 = a2->GetNextObject();
    const FEMessageResponse* r = a2->FindResponse(0x1);
    EXPECT_EQ(r->pResponseList[0].ResponseTarget, b2->GUID);
    EXPECT_EQ(r->pResponseList[1].ResponseParam, a2->GUID);
    EXPECT_EQ(r->pResponseList[2].ResponseTarget, FETarget_Game) << "special targets stay";
    EXPECT_EQ(twin->FindResponse(0x4)->pResponseList[0].ResponseTarget, b2->GUID);
    // Rewriting must work on the clone's own responses. Were they shared with the source, a would
    // now address the twin's child.
    EXPECT_EQ(a->FindResponse(0x1)->pResponseList[0].ResponseTarget, b->GUID) << "the source is untouched";
    delete twin;
    delete group;
}

// Clone(true) shares the key lists with the source instead of copying them, while scripts and the
// links between them still belong to the copy.
TEST_F(ObjectFixture, ReferenceCopiesShareTheirKeysAndChainsFollowTheCopy)
{
    FEObject* obj = Make(FE_Image);
    FEKeyTrack* track = obj->pCurrentScript->FindTrack(FETrack_Position);
    track->CreateKeyAt(10)->Set<FEVector3>(FEVector3(5, 0, 0));
    FEScript* next = NewScript("Next", 10, FEScript_Once);
    obj->Scripts.AddTail(next);
    obj->pCurrentScript->pChainTo = next;

    FEObject* shared = obj->Clone(true);
    FEKeyTrack* sharedTrack = shared->pCurrentScript->FindTrack(FETrack_Position);
    // The copy's list names the original list as its source, and both return the same first key by
    // address.
    EXPECT_EQ(sharedTrack->DeltaKeys.GetRefSource(), &track->DeltaKeys);
    EXPECT_EQ(sharedTrack->GetFirstDeltaKey(), track->GetFirstDeltaKey());
    // The chain has to lead to the copy's own "Next". A pointer to the source's script would make
    // the copy play a script of another object.
    EXPECT_EQ(shared->pCurrentScript->pChainTo, shared->FindScript(next->ID));
    EXPECT_NE(shared->pCurrentScript->pChainTo, next);
    // Adding a key makes the copy's keys its own; the library's stay as they were.
    sharedTrack->CreateKeyAt(20);
    EXPECT_EQ(sharedTrack->DeltaKeys.GetRefSource(), nullptr);
    EXPECT_EQ(track->DeltaKeys.GetNumElements(), 1ul);
    // The single shared key, at time 10, was copied before the one at 20 was added, which makes 2
    // here and leaves 1 in the source.
    EXPECT_EQ(sharedTrack->DeltaKeys.GetNumElements(), 2ul);
    delete shared;
}

TEST_F(ObjectFixture, LookupsAndTypeSpecificMembers)
{
    FEObject* unnamed = Make(FE_Image);
    FEObject* named = Make(FE_Image);
    named->SetName("Title");
    // 0xFFFFFFFF stands for "no name". Setting a null name further down returns to it.
    EXPECT_EQ(unnamed->NameHash, 0xFFFFFFFFu);
    EXPECT_EQ(package->FindObjectByHash(FEHashUpper("title")), named);
    EXPECT_EQ(package->FindObjectByHash(FEHashUpper("x")), nullptr);
    EXPECT_EQ(package->FindObjectByGUID(unnamed->GUID), unnamed);
    named->SetName(nullptr);
    EXPECT_EQ(named->NameHash, 0xFFFFFFFFu);

    FEMultiImage* multi = static_cast<FEMultiImage*>(Make(FE_MultiImage));
    multi->hTexture[2] = 0x77;
    EXPECT_EQ(multi->GetTexture(2), 0x77ul);
    EXPECT_EQ(multi->GetTexture(3), 0xFFFFFFFFul);
    multi->SetUVs(1, FEVector2(0.25f, 0.5f), FEVector2(0.75f, 1.0f));
    // Index 3 names no slot. The call has to be ignored without touching the neighbours, which is
    // why slot 1 is read back afterwards.
    multi->SetUVs(3, FEVector2(9, 9), FEVector2(9, 9));
    FEVector2 tl, br;
    multi->GetUVs(1, tl, br);
    EXPECT_EQ(tl.y, 0.5f);
    EXPECT_EQ(reinterpret_cast<FEMultiImageData*>(multi->pData)->TopLeftUV[1].x, 0.25f);

    TextureInfo texture = {};
    texture.NameHash = 0xC0FFEEu;
    // Registers the address of a local variable, so the entry has to be removed again before this
    // test returns.
    eAddOtherVantorTexture(texture.NameHash, &texture);
    FEImage* image = static_cast<FEImage*>(Make(FE_Image));
    image->setHandle(0xC0FFEEu);
    EXPECT_EQ(image->pTextureInfo, &texture);
    EXPECT_EQ(image->Handle, 0xC0FFEEul);
    eRemoveOtherVantorTexture(texture.NameHash);
}

TEST_F(ObjectFixture, StringsMarkTextAndLabelChanges)
{
    // Static because a lambda without captures, the only kind that converts to a function pointer,
    // cannot use an automatic variable. It is set to 0 again on the next line in case the test is
    // run repeatedly in one process.
    static int told = 0;
    told = 0;
    FEString::pLabelCallback = [](FEString*) { ++told; };
    FEString* text = static_cast<FEString*>(Make(FE_String));
    text->SetString("Go");
    EXPECT_NE(text->Flags & FF_ForceUpdate, 0ul);
    text->Flags = 0;
    text->SetString("Go");
    EXPECT_EQ(text->Flags, 0ul) << "the same text";
    text->SetString("Gone");
    EXPECT_NE(text->Flags & FF_ForceUpdate, 0ul);
    text->Flags = 0;
    text->SetLabelHash(0x1234);
    EXPECT_NE(text->Flags, 0ul);
    text->Flags = 0;
    text->SetLabelHash(0x1234);
    EXPECT_EQ(text->Flags, 0ul);
    text->SetLabel("Title");
    EXPECT_EQ(text->LabelHash, FEHashUpper("TITLE"));
    EXPECT_EQ(told, 3);
    // The callback is shared by all strings, so it is taken away before the clone is made and
    // before other tests use strings.
    FEString::pLabelCallback = nullptr;
    FEString* copy = static_cast<FEString*>(text->Clone(false));
    EXPECT_EQ(copy->string.Length(), 4ul);
    EXPECT_STREQ(copy->pLabelName, "Title");
    delete copy;
}

// The game prints its localised texts (a widget's title, the HUD's units)
// in the language files' packed form: each code is unpacked through the
// character table, a one-byte code and a lead byte's page alike ("Vibración"
// once showed as "Vibracin").
TEST_F(ObjectFixture, APrintedGameTextIsUnpackedThroughTheCharacterTable)
{
    // Entries not set here are 0. Plain ASCII codes come through unchanged all the same, so the
    // table matters only for codes from 0x80 up.
    WideCharHistogram table{};
    // Three pages of 128 entries, the last being page 2 with entries 256 to 383. Code 0x80 gives
    // 0xF3 at once. The entry of 0xFF is the small number 2, a page, and the following 0x85 gives
    // its low seven bits, 5: entry 2 * 128 + 5 = 261 holds 0x632F.
    table.NumEntries = 3 * 128;
    table.EntryTable[0x80] = 0xF3;  // a one-byte code
    table.EntryTable[0xFF] = 2;     // the lead byte of page 2
    table.EntryTable[2 * 128 + 5] = 0x632F;
    WideCharHistogram* saved = pWideCharHistogram;
    pWideCharHistogram = &table;
    FEString* text = static_cast<FEString*>(Make(FE_String));
    // The result counts the packed bytes, 12, while the text shown has 11 characters, because the
    // lead byte and the byte after it become one.
    EXPECT_EQ(FE::String::Printf(text, "%s", "Vibraci\x80n \xFF\x85"), 12);
    const std::u16string shown = u"Vibraci\u00F3n \u632F";
    ASSERT_EQ(text->string.Length(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(static_cast<char16_t>(text->string.GetString()[i]), shown[i]) << i;
    pWideCharHistogram = saved;
}

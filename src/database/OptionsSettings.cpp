// Defaults and records of the console-wide settings.
#include "database/OptionsSettings.h"

#include "core/script/VeldScript.h"
#include "database/OptionsDefaults.h"
#include "sound/ZubSound.h"

namespace {

// Fills the video, gameplay and audio settings from the shared defaults table and moves a small
// part of them to and from the saved record. The helpers preset 0, so an id without a default
// reads as 0, 0.0 or off. A record carries no field names: SaveData and LoadData must handle the
// same fields in the same order. A load stops at the first missing field, and what was not read
// keeps its earlier value, so defaults belong before a load.
int DefInt(int id)
{
    int value = 0;
    GetOptionsDefaultInt(id, value);
    return value;
}

bool DefBool(int id) { return DefInt(id) != 0; }
// Keeps the low byte only; the ids read through it have defaults from 0 to 2.
unsigned char DefU8(int id) { return static_cast<unsigned char>(DefInt(id)); }

float DefFloat(int id)
{
    float value = 0.0f;
    GetOptionsDefaultFloat(id, value);
    return value;
}

}  // namespace

void VideoSettings::Default()
{
    FEScale = DefFloat(5001);
    ScreenOffsetX = DefFloat(5002);
    ScreenOffsetY = DefFloat(5003);
    WideScreen = DefBool(5057);
}

void GameplaySettings::Default()
{
    AutosaveOn = DefBool(5039);
    RearviewOn = DefBool(5040);
    PipOn = DefBool(5041);
    Damage = DefBool(5042);
    RubberBandAssist = DefBool(5043);
    GCRumbleOn = DefBool(5044);
    SpeedoUnits = DefU8(5045);
    RacingMiniMapMode = DefU8(5047);
    ExploringMiniMapMode = DefU8(5048);
    MapItems = static_cast<unsigned int>(DefInt(5049));
    LastMapZoom = DefU8(5051);
    LastPursuitMapZoom = DefU8(5052);
    LastMapView = DefU8(5053);
    MapScreenHelpShown = DefBool(5054);
    MapScreenRandEncHelpShown = DefBool(5055);
    JumpCam = DefBool(5056);
    HighlightCam = DefFloat(5000);
}

void GameplaySettings::SetMapItem(eWorldMapItemType item, bool on)
{
    // An item may cover several bits: WMIT_CASH_GRAB_ALL is 0x380000, so one call switches the
    // small, medium and large bits together. WMIT_NONE changes nothing.
    if (on) MapItems |= item;
    else MapItems &= ~static_cast<unsigned int>(item);
}

char* GameplaySettings::SaveData(char* buffer, char* end)
{
    buffer = WriteIntToBuffer(RubberBandAssist ? 1 : 0, buffer, end);
    buffer = WriteIntToBuffer(GCRumbleOn ? 1 : 0, buffer, end);
    return WriteIntToBuffer(SpeedoUnits, buffer, end);
}

void GameplaySettings::LoadData(VeldScript* script)
{
    // Checked before each read, so a shorter record still loads the fields it has.
    if (!script->IsAnotherArgument()) return;
    RubberBandAssist = script->GetNextArgumentInt() != 0;
    if (!script->IsAnotherArgument()) return;
    GCRumbleOn = script->GetNextArgumentInt() != 0;
    if (!script->IsAnotherArgument()) return;
    SpeedoUnits = static_cast<unsigned char>(script->GetNextArgumentInt());
}

void AudioSettings::Default()
{
    MasterVol = DefFloat(5006);
    SpeechVol = DefFloat(5007);
    FEMusicVol = DefFloat(5009);
    IGMusicVol = DefFloat(5011);
    SoundEffectsVol = DefFloat(5013);
    EngineVol = DefFloat(5015);
    CarVol = DefFloat(5017);
    AmbientVol = DefFloat(5019);
    SpeedVol = DefFloat(5021);
    // Comes from the sound system's platform default, not from a fixed number like the modes
    // below.
    AudioMode = DefInt(5058);
    InteractiveMusicMode = DefInt(5059);
    QxTraxMode = DefInt(5060);
    UseCarClassSongFiltering = DefInt(5061);
    PlayState = DefInt(5062);
}

char* AudioSettings::SaveData(char* buffer, char* end)
{
    buffer = WriteFloatToBuffer(IGMusicVol, buffer, end);
    return WriteFloatToBuffer(SoundEffectsVol, buffer, end);
}

void AudioSettings::LoadData(VeldScript* script)
{
    if (script->IsAnotherArgument()) {
        IGMusicVol = script->GetNextArgumentFloat();
        if (script->IsAnotherArgument()) SoundEffectsVol = script->GetNextArgumentFloat();
    }
    // Runs even when the record held no volumes. The mode is not in the record: the value the
    // field already holds is handed to the sound system, and its answer replaces it.
    AudioMode = ZubSound::SetAudioModeFromMemoryCard(static_cast<eSndAudioMode>(AudioMode));
}

// The language and the sound system must be ready to answer by now, as the speedometer units and
// the audio mode are asked of them here.
void OptionsSettings::Default()
{
    TheVideoSettings.Default();
    TheAudioSettings.Default();
    TheGameplaySettings.Default();
}

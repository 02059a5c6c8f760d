// The console-wide settings the global profile keeps: video, gameplay and
// map preferences, and audio volumes and music modes.
#pragma once

#include "database/MemcardSavable.h"

enum eWorldMapItemType : unsigned int {
    WMIT_NONE = 0,
    WMIT_PLAYER_CAR = 0x1,
    WMIT_AI_RACE_CAR = 0x2,
    WMIT_COP_CAR = 0x4,
    WMIT_COP_HELI = 0x8,
    WMIT_TRAFFIC_CAR = 0x10,
    WMIT_ROADBLOCK = 0x20,
    WMIT_CHECKPOINT = 0x40,
    WMIT_CIRCUIT_RACE = 0x80,
    WMIT_DRIFT_RACE = 0x100,
    WMIT_CANYON_RACE = 0x200,
    WMIT_SPRINT_RACE = 0x400,
    WMIT_LAP_KO_RACE = 0x800,
    WMIT_DRAG_RACE = 0x1000,
    WMIT_SPEED_TRAP_RACE = 0x2000,
    WMIT_TOLLBOOTH_RACE = 0x4000,
    WMIT_MULTIPOINT_RACE = 0x8000,
    WMIT_CELL_PHONE_RACE = 0x10000,
    WMIT_RIVAL_RACE = 0x20000,
    WMIT_CASH_GRAB_RACE = 0x40000,
    WMIT_CASH_GRAB_SMALL = 0x80000,
    WMIT_CASH_GRAB_MED = 0x100000,
    WMIT_CASH_GRAB_LARGE = 0x200000,
    WMIT_CASH_GRAB_ALL = 0x380000,
    WMIT_SPEED_TRAP = 0x400000,
    WMIT_SAFEHOUSE = 0x800000,
    WMIT_SHOP = 0x1000000,
    WMIT_CAR_LOT = 0x2000000,
    WMIT_TOKEN = 0x4000000,
    WMIT_HIDING_SPOT = 0x8000000,
    WMIT_PURSUIT_BREAKER = 0x10000000,
    WMIT_RANDOM_ENCOUNTER = 0x20000000,
};

// Not saved: taken from the defaults at every start.
struct VideoSettings : IMemcardSavable {
    void Default();
    char* SaveData(char* buffer, char*) override { return buffer; }
    void LoadData(VeldScript*) override {}

    float FEScale = 0.0f;
    float ScreenOffsetX = 0.0f;
    float ScreenOffsetY = 0.0f;
    bool WideScreen = false;
};

struct GameplaySettings : IMemcardSavable {
    void Default();
    void SetMapItem(eWorldMapItemType item, bool on);
    // The record: rubber-band assist, pad rumble, speedometer units.
    static constexpr unsigned int kSizeOfSaveData = 18;
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }

    bool AutosaveOn = false;
    bool RearviewOn = false;
    bool PipOn = false;
    bool Damage = false;
    bool RubberBandAssist = false;
    bool GCRumbleOn = false;
    unsigned char SpeedoUnits = 0;  // 0 imperial, 1 metric
    unsigned char RacingMiniMapMode = 0;
    unsigned char ExploringMiniMapMode = 0;
    unsigned int MapItems = 0;  // eWorldMapItemType bits shown on the world map
    unsigned char LastMapZoom = 0;
    unsigned char LastPursuitMapZoom = 0;
    unsigned char LastMapView = 0;
    bool MapScreenHelpShown = false;
    bool MapScreenRandEncHelpShown = false;
    bool JumpCam = false;
    float HighlightCam = 0.0f;
};

struct AudioSettings : IMemcardSavable {
    void Default();
    // The record: in-game music and sound-effect volumes; the audio mode is
    // then the one the sound system takes after a load.
    static constexpr unsigned int kSizeOfSaveData = 12;
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }

    // 1.0 is full volume.
    float MasterVol = 0.0f;
    float SpeechVol = 0.0f;
    float FEMusicVol = 0.0f;
    float IGMusicVol = 0.0f;
    float SoundEffectsVol = 0.0f;
    float EngineVol = 0.0f;
    float CarVol = 0.0f;
    float AmbientVol = 0.0f;
    float SpeedVol = 0.0f;
    int AudioMode = 0;  // eSndAudioMode
    int InteractiveMusicMode = 0;
    int QxTraxMode = 0;  // the licensed-music player mode
    int UseCarClassSongFiltering = 0;
    int PlayState = 0;
};

struct OptionsSettings : IMemcardSavable {
    // Video, then audio, then gameplay defaults.
    void Default();
    // The global profile writes its members' records itself.
    char* SaveData(char* buffer, char*) override { return buffer; }
    void LoadData(VeldScript*) override {}

    VideoSettings TheVideoSettings;
    GameplaySettings TheGameplaySettings;
    AudioSettings TheAudioSettings;
};

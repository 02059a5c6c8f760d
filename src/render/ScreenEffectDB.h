// Each player view's list of full-screen effect requests (tint, motion
// blur, glare, the front end's blur): colours and intensities merged per
// type and expired by each request's control rule.
#pragma once

class eView;

enum ScreenEffectType {
    SE_TINT = 0,
    SE_MOTION_BLUR = 1,
    SE_VISUAL_SIG = 2,
    SE_GLARE = 3,
    SE_FE_BLUR = 4,
    SE_NUM_TYPES = 5,
};

enum ScreenEffectControl {
    SEC_FRAME = 0,     // lasts one update
    SEC_BOOLEAN = 1,   // lasts until removed
    SEC_FUNCTION = 2,  // driven by the definition's update function; lasts one update
};

class ScreenEffectDB;

struct ScreenEffectDef {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    float intensity = 0.0f;
    float data[14] = {};
    void (*UpdateFnc)(ScreenEffectType type, ScreenEffectDB* list) = nullptr;
};

struct ScreenEffectInf {
    ScreenEffectControl Controller = SEC_FRAME;
    unsigned int frameNum = 0;  // updates during which the type was active; never reset
    unsigned int active = 0;
};

// A preset of up to three effects.
struct ScreenEffectPaletteDef {
    int NumEffects = 0;
    ScreenEffectType SE_type[3] = {};
    ScreenEffectDef SE_Def[3];
    ScreenEffectControl SE_Controller[3] = {};
};

class ScreenEffectDB {
public:
    ScreenEffectDB();
    void InitScreenEFX() {}
    // Replace copies the definition; otherwise colours and intensity are
    // merged, the n-th request since the last removal weighing 1 / (n + 1).
    void AddScreenEffect(ScreenEffectType type, ScreenEffectDef* def, unsigned int replace,
                         ScreenEffectControl control);
    // A one-frame request of that intensity and colour.
    void AddScreenEffect(ScreenEffectType type, float intensity, float r, float g, float b);
    void AddPaletteEffect(ScreenEffectPaletteDef* palette);
    void RemoveScreenEffect(ScreenEffectType type);
    // Ages the list by dt: active types count the update, one-update requests end.
    void Update(float dt);

    eView* MyView = nullptr;
    ScreenEffectInf SE_inf[SE_NUM_TYPES];
    ScreenEffectDef SE_data[SE_NUM_TYPES];
    unsigned int numType[SE_NUM_TYPES] = {};
    float SE_time = 0.0f;
};

extern ScreenEffectPaletteDef SE_PaletteFile[3];
extern bool debugflash;

// After each displayed frame: ages the active player views' lists by a fixed
// 1/30 s, whatever the frame took.
void UpdateAllScreenEFX();

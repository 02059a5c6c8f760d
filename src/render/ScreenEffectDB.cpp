// The per-view screen-effect lists and their ageing.
#include "render/ScreenEffectDB.h"

#include "render/View.h"

// Keeps one merged definition, one state and one request count per effect type, and ages them once
// per update. Requests enter through AddScreenEffect, directly or from a palette, and stay active
// until Update or RemoveScreenEffect ends them. UpdateAllScreenEFX drives the ageing for the
// active player views.
ScreenEffectPaletteDef SE_PaletteFile[3];
bool debugflash = false;

namespace {
constexpr float kMinIntensity = 0.01f;
constexpr float kUpdateStep = 1.0f / 30.0f;

bool ValidType(ScreenEffectType type) { return type >= 0 && type < SE_NUM_TYPES; }
}  // namespace

ScreenEffectDB::ScreenEffectDB() { InitScreenEFX(); }

void ScreenEffectDB::AddScreenEffect(ScreenEffectType type, ScreenEffectDef* def, unsigned int replace,
                                     ScreenEffectControl control)
{
    // A type from outside the table would write past the lists.
    if (!ValidType(type)) return;
    ScreenEffectDef& stored = SE_data[type];
    if (replace != 0) {
        if (def != nullptr) stored = *def;
        // Restarts the count, so a later merge treats the stored definition as one earlier
        // request, even when def is null and the old values stay.
        numType[type] = 1;
    } else if (def != nullptr) {
        const unsigned int n = ++numType[type];
        // With a count going from 1 to 2, a stored intensity of 0.6 and a new 0.3 give 2/3 * 0.6 +
        // 1/3 * 0.3 = 0.5.
        const float keep = float(n) / float(n + 1), add = 1.0f / float(n + 1);
        stored.r = keep * stored.r + add * def->r;
        stored.g = keep * stored.g + add * def->g;
        stored.b = keep * stored.b + add * def->b;
        stored.a = keep * stored.a + add * def->a;
        stored.intensity = keep * stored.intensity + add * def->intensity;
    }
    ScreenEffectInf& info = SE_inf[type];
    info.active = 1;
    // The function replaces the control argument, so Controller keeps its value unless the
    // function sets it. It runs before the intensity test, which therefore sees its changes.
    if (stored.UpdateFnc != nullptr)
        stored.UpdateFnc(type, this);
    else
        info.Controller = control;
    if (stored.intensity < kMinIntensity) info.active = 0;
}

void ScreenEffectDB::AddScreenEffect(ScreenEffectType type, float intensity, float r, float g, float b)
{
    ScreenEffectDef def;
    def.r = r;
    def.g = g;
    def.b = b;
    def.intensity = intensity;
    AddScreenEffect(type, &def, 1, SEC_FRAME);
}

void ScreenEffectDB::AddPaletteEffect(ScreenEffectPaletteDef* palette)
{
    if (palette == nullptr) return;
    for (int i = 0; i < palette->NumEffects && i < 3; ++i)
        AddScreenEffect(palette->SE_type[i], &palette->SE_Def[i], 1, palette->SE_Controller[i]);
}

void ScreenEffectDB::RemoveScreenEffect(ScreenEffectType type)
{
    if (!ValidType(type)) return;
    // SE_data is left alone, so the next merge still blends with the old values.
    SE_inf[type].active = 0;
    numType[type] = 0;
}

void ScreenEffectDB::Update(float dt)
{
    SE_time += dt;
    for (int i = 0; i < SE_NUM_TYPES; ++i) {
        ScreenEffectInf& info = SE_inf[i];
        if (info.active == 0) continue;
        ++info.frameNum;
        if (info.Controller == SEC_FRAME || info.Controller == SEC_FUNCTION) RemoveScreenEffect(ScreenEffectType(i));
    }
}

void UpdateAllScreenEFX()
{
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        View* view = View::Get(id);
        if (!view->Active || view->ScreenEffects == nullptr) continue;
        view->ScreenEffects->Update(kUpdateStep);
        if (debugflash) {
            // Cleared at the first active view, so one view gets the flash; adding it after Update
            // lets it last until the next one.
            debugflash = false;
            view->ScreenEffects->AddPaletteEffect(&SE_PaletteFile[0]);
        }
    }
}

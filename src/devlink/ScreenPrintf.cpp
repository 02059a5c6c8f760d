// On-screen debug text.
#include "devlink/ScreenPrintf.h"

#include "core/Korb.hpp"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FrontendServices.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "main/TimeManager.h"

namespace {
constexpr int kScreenPrintfPriority = 104;
// An engine flag the package's text objects carry.
constexpr unsigned long kScreenPrintfObjectFlag = 0x800;
constexpr float kCornerScale = 0.95f;
char flailer_print_buffer[128];
}  // namespace

const char* const kScreenPrintfPackage = "ScreenPrintf.fng";
ScreenPrintItem ScreenPrintItemTable[kNumScreenPrintItems];
namespace {
void FreeEveryItem()
{
    for (ScreenPrintItem& item : ScreenPrintItemTable) item = ScreenPrintItem{nullptr, 0, 0, -1.0f};
}
// Every item is free until the package's objects are taken.
const bool kItemsStartFree = (FreeEveryItem(), true);
}  // namespace
float current_scale = kScreenPrintfDefaultScale;
bool EnableDebugPrint = true;

void InitScreenPrintf()
{
    if (cFEng::mInstance != nullptr) cFEng::mInstance->PushNoControlPackage(kScreenPrintfPackage, kScreenPrintfPriority);
    if (FEPackageManager* packages = FEPackageManager::Get()) {
        packages->SetUseIdleList(kScreenPrintfPackage, true);
        packages->SetPermanent(kScreenPrintfPackage, true);
    }
    for (int i = 0; i < kNumScreenPrintItems; ++i) {
        char name[32];
        bSNPrintf(name, sizeof(name), "SCREENPRINTF%d", i);
        FEString* text = FE::String::FindString(kScreenPrintfPackage, FEHashUpper(name));
        bAssertMsg(text != nullptr, "%s has no text object %s\n", kScreenPrintfPackage, name);
        FE::Object::SetVisibility(text, false);
        text->Flags |= kScreenPrintfObjectFlag;
        ScreenPrintItemTable[i] = ScreenPrintItem{text, 0, 0, -1.0f};
    }
}

void CloseScreenPrintf()
{
    FreeEveryItem();
    current_scale = kScreenPrintfDefaultScale;
}

ScreenPrintItem* GetUnusedScreenPrintItem()
{
    for (ScreenPrintItem& item : ScreenPrintItemTable) {
        if (item.Lifetime < 0.0f) return &item;
    }
    return nullptr;
}

ScreenPrintItem* GetScreenPrintItemAtLocation(int x, int y)
{
    for (ScreenPrintItem& item : ScreenPrintItemTable) {
        if (item.PosX == x && item.PosY == y) return &item;
    }
    return nullptr;
}

void ScreenPrintf(int x, int y, float duration, unsigned int colour, const char* format, va_list args)
{
    if (!EnableDebugPrint) return;
    ScreenPrintItem* item = nullptr;
    if (duration != 0.0f) item = GetScreenPrintItemAtLocation(x, y);
    if (item == nullptr) item = GetUnusedScreenPrintItem();
    if (item == nullptr) return;  // every line is taken: this one is dropped
    item->Lifetime = duration;
    item->PosX = static_cast<short>(x);
    item->PosY = static_cast<short>(y);

    // Measured first, then written within the buffer: a longer text is
    // reported as the failed assertion it is and shown cut, never run past
    // the buffer (debug lines must not stop the game).
    va_list measure;
    va_copy(measure, args);
    bOutputInfo count = {nullptr, 0x7FFFFFFF, false, 0};
    const int nchars = _bOutput(&count, format, measure);
    va_end(measure);
    bVSNPrintf(flailer_print_buffer, sizeof(flailer_print_buffer), format, args);
    if (!(nchars <= (s32)sizeof(flailer_print_buffer)))
        bAssertFailPrint("nchars <= (int32)sizeof(flailer_print_buffer)", KORB_FILE, __LINE__);

    if (FEString* text = item->pFEString) {
        FE::Object::SetColor(text, colour);
        text->SetString(flailer_print_buffer);
        FE::Object::SetTopLeft(text, kCornerScale * static_cast<float>(x), kCornerScale * static_cast<float>(y));
        FE::Object::SetVisibility(text, true);
        FE::Object::SetScaleX(text, current_scale);
        FE::Object::SetScaleY(text, current_scale);
    }
}

void ScreenPrintf(int x, int y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScreenPrintf(x, y, 0.0f, kScreenPrintfWhite, format, args);
    va_end(args);
}

void ScreenPrintf(int x, int y, float duration, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScreenPrintf(x, y, duration, kScreenPrintfWhite, format, args);
    va_end(args);
}

void ScreenPrintf(int x, int y, unsigned int colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScreenPrintf(x, y, 0.0f, colour, format, args);
    va_end(args);
}

void ScreenPrintf(int x, int y, float duration, unsigned int colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScreenPrintf(x, y, duration, colour, format, args);
    va_end(args);
}

void CancelScreenPrintf(int x, int y) { ScreenPrintf(x, y, -1.0f, "%s", ""); }

void setScreenPrintfScale(float scale) { current_scale = scale; }
void ResetScreenPrintfScale() { current_scale = kScreenPrintfDefaultScale; }

void ResetScreenPrintf()
{
    const float elapsed = TimeManager::GetRealTimeElapsedInSeconds();
    for (ScreenPrintItem& item : ScreenPrintItemTable) {
        if (item.Lifetime < 0.0f) continue;
        item.Lifetime -= elapsed;
        if (item.Lifetime < 0.0f) FE::Object::SetVisibility(item.pFEString, false);
    }
}

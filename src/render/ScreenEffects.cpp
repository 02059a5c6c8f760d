// The screen flash (interim; see ScreenEffects.h).
#include "render/ScreenEffects.h"

void FlashFX::Init() {}
void FlashFX::Shutdown() {}

FlashFX::Flash* FlashFX::Get(int player)
{
    static Flash flashes[4];
    return player >= 0 && player < 4 ? &flashes[player] : nullptr;
}

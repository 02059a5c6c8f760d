// Fuzz target: a crossfade table from one buffer. The table is checked,
// bound by a crossfade player (whose silent voices read the first word of
// their asset data), and evaluated once at the RPM its input holds, then
// once more at 3000 RPM.
#include "FuzzSupport.h"
#include "lib/SilentEngineVoices.h"
#include "sound/tmix/TMixCheck.h"
#include "sound/tmix/VidoRivPlayer.h"

using namespace zyl::Audio::VidoRiv;

namespace {

void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer table(data, size);
    TMIX::TableFault fault;
    const bool valid = TMIX::CheckTable(table.Data(), table.Size(), MAX_TMIX_ASSETS_PER_TRACKBLOCK, fault);
    silent_voices::Factory factory;
    VidoRivPlayer player;
    const bool bound = player.Initialize(&factory, table.Data(), table.Size(), "fuzz.tbl");
    if (bound != valid) __builtin_trap();  // the player binds exactly what the check passes
    if (!bound) return;
    player.Update(0.0f, VidoRivPlayerUpdateParams{});
    if (TMIX::InParms* g = player.GetInParms(0); g != nullptr && g->numslots > 0) {
        player.SetRpmInputParams(0, 0);
        g->pSlots[0] = 3000.0f;
        player.Update(0.0f, VidoRivPlayerUpdateParams{});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}

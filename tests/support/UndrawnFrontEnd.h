// The host set up to run the game from power-on in this process as
//   zyl --virtual-clock --no-draw --save DIR/save --out DIR/out --input SCRIPT
// runs it on the disc folder `disc`, its input from the script file `script`.
#pragma once

#include <filesystem>
#include <string>

#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"

// False, with the reason in `error`, when the host refuses the options.
inline bool PrepareUndrawnFrontEnd(const std::filesystem::path& disc, const std::filesystem::path& dir,
                                   const std::string& script, std::string* error)
{
    HostOptions options;
    options.discDir = disc.string();
    options.saveDir = (dir / "save").string();
    options.outDir = (dir / "out").string();
    options.inputScript = script;
    options.headless = options.noDraw = true;
    options.virtualClock = true;
    return HostApplyOptions(options, error);
}

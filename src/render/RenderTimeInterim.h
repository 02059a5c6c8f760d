// Interim: the render module's clocks until its helpers are built.
#pragma once

namespace Render {
// Interim: seconds a scrolling texture has scrolled; held at 0, so scrolling
// textures stand still until the module's clocks are built.
float GetScrollTime();
}

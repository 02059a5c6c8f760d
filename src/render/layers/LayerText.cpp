// The text layer's packet and its interim drawing.
#include "render/layers/LayerText.h"

#include "host/gx/GXHostLog.h"

namespace Rendering {

namespace {
constexpr unsigned int kTextWrapColumn = 50;
}

void PacketText::setText(const unsigned short* text)
{
    const unsigned int room = sizeof(str) / sizeof(str[0]);
    unsigned int n = 0;
    for (; n + 1 < room && text != nullptr && text[n] != 0; ++n) str[n] = text[n];
    str[n] = 0;
    // Long lines break at the first space past the wrap column.
    unsigned int column = 0;
    for (unsigned int i = 0; str[i] != 0; ++i) {
        if (str[i] == 10) {
            column = 0;
            continue;
        }
        if (str[i] == 32 && column >= kTextWrapColumn) {
            str[i] = 10;
            column = 0;
            continue;
        }
        ++column;
    }
}

void LayerText::renderPacket(const PacketText& packet)
{
    unsigned int n = 0;
    for (; packet.str[n] != 0; ++n) mLastRendered[n] = packet.str[n];
    mLastRendered[n] = 0;
    GXHostRecord("Rendering::LayerText::render", {double(n)});
}

}  // namespace Rendering

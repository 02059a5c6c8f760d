// The text layer the disc-error screen draws its message through, with the
// console's built-in font. It is in no draw order: the screen renders it.
#pragma once

#include "core/CoreTypes.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

struct OSFontHeader;

namespace Rendering {

class LayerText : public Layer<PacketText, 200, 1> {
public:
    LayerText();
    // Takes the console font when its encoding is the single-byte one;
    // with any other encoding there is no font and nothing is printed.
    void initFont(u16 encoding);
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketText& packet) override;
    // Prints the text from (x, y) on; a line break goes down one cell.
    void drawString(int x, int y, const unsigned short* text);
    void drawCell(int x, int y, int cellX, int cellY);
    void loadSheet(void* image);

    OSFontHeader* mFontData = nullptr;
    float mGlobalScale = 0.7f;
};

}  // namespace Rendering

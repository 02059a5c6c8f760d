// A text object's measured extent: its width and height scaled by its size,
// and the justification offsets from its anchor.
// Interim: no font is loaded yet, so no text can be measured; the geometry of
// texts then writes and changes nothing, as for a text whose font is missing.
#pragma once

class FEString;

struct FETextExtent {
    float width = 0.0f;
    float height = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

enum FETextMeasure {
    kMeasureLayout,  // with the text's format, wrap width and leading
    kMeasurePlain,   // one unformatted run
};

// `localised`: the label's localised text unless the text is literal;
// `absoluteSize`: scaled by the magnitude of the size. False without a font.
inline bool FEngMeasureText(const FEString*, bool /*localised*/, FETextMeasure, bool /*absoluteSize*/, FETextExtent&)
{
    return false;
}

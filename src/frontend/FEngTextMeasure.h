// A text object's measured extent: its width and height scaled by its size,
// and the justification offsets from its anchor.
#pragma once

class FEString;

struct FETextExtent {
    float width = 0.0f;
    float height = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

enum FETextMeasure {
    kMeasureLayout,  // with the text's flags, wrap width and leading
    kMeasurePlain,   // one unformatted run
};

// `localised`: the label's localised text unless the text is literal or has
// none; `absoluteSize`: scaled by the magnitude of the size. False, with
// `out` untouched, when the String's font is not loaded.
bool FEngMeasureText(const FEString* string, bool localised, FETextMeasure how, bool absoluteSize, FETextExtent& out);

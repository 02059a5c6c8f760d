// Writes a UI movie pair (the ".fyt" animation image and its ".const" file)
// from a description: characters by index (entry 0 is the movie itself),
// the root timeline, imports and exports; action streams in our assembly
// text (FytAssembler.h). Records are placed 4-aligned in the order the
// runtime walks them, so constants are numbered in that order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fyt/movie/FytMovieFormat.h"

struct FytSourceEventBlock {
    uint32_t triggers = 0;
    int32_t keyCode = 0;
    std::string code;
};

// A placement's filter: the fields its id uses, in their stored forms
// (16.16 blurs, angle and distance, 8.8 strength, 0xAARRGGBB colours).
struct FytSourceFilter {
    uint32_t id = 0;
    uint32_t argb = 0, shadowArgb = 0;  // bevels: argb is the highlight
    uint32_t blurX = 0, blurY = 0, angle = 0, distance = 0;
    uint16_t strength = 0, flags = 0;
    std::vector<uint32_t> colors;  // gradient filters
    std::vector<uint8_t> ratios;   // as many as colors
    std::array<float, 20> matrix{};
};

struct FytSourceControl {
    int32_t type = FytControlType_DoAction;
    std::string code;           // DoAction, DoInitAction
    int32_t spriteId = 0;       // DoInitAction
    std::string label;          // FrameLabel
    int32_t value = 0;          // RemoveObject2 depth, BackgroundColour colour, StartSound(Stream) id
    // PlaceObject2 and PlaceObject3.
    uint32_t flags = 0;
    int32_t depth = 0;
    int32_t characterId = -1;
    FytMatrix matrix{1, 0, 0, 1, 0, 0};
    FytUint32CXForm cxform{0, 0};
    float ratio = 0;
    std::optional<std::string> name;
    int32_t clipDepth = -1;  // -1: not a clip layer
    std::optional<std::vector<FytSourceEventBlock>> events;
    // Given in floats, packed as the runtime reads a float transform; replaces cxform.
    std::optional<FytFloatArrayCXForm> floatCxform;
    int32_t blendMode = -1;     // PlaceObject3
    std::vector<FytSourceFilter> filters;  // PlaceObject3
};

struct FytSourceFrame {
    std::vector<FytSourceControl> controls;
};

struct FytSourceButtonRecord {
    uint32_t states = 0;
    int32_t characterId = 0;
    int32_t layer = 0;
    FytMatrix matrix{1, 0, 0, 1, 0, 0};
    FytFloatArrayCXForm cxform{{1, 1, 1, 1}, {0, 0, 0, 0}};
};

struct FytSourceCondition {
    uint32_t conditions = 0;
    std::string code;
};

struct FytSourceStaticRecord {
    int32_t fontId = 0;
    FytFloatArrayCXForm cxform{{1, 1, 1, 1}, {0, 0, 0, 0}};
    float xOffset = 0, yOffset = 0, scale = 1;
    std::vector<FytCharacterGlyphEntry> glyphs;
};

struct FytSourceCharacter {
    int32_t type = 0;  // 0: an empty slot
    uint16_t flags = 0;
    FytRect bounds{0, 0, 0, 0};
    // Text field.
    int32_t fontId = 0;
    int32_t alignment = 0;
    uint32_t colour = 0xFF000000u;
    float fontHeight = 12;
    bool readOnly = false, multiLine = false, wordWrap = false;
    std::optional<std::string> initialText, variable;
    // Font.
    std::optional<std::string> fontName;
    std::vector<int32_t> glyphs;
    // Button.
    bool isMenu = false;
    FytRect hitBounds{0, 0, 0, 0};
    std::vector<float> hitVertices;     // x, y pairs
    std::vector<int16_t> hitTriangles;  // three per triangle
    std::vector<FytSourceButtonRecord> records;
    std::vector<FytSourceCondition> conditions;
    std::optional<std::array<int32_t, 4>> sounds;
    // Sprite.
    std::vector<FytSourceFrame> frames;
    // Morph.
    int32_t start = 0, end = 0;
    // Static text.
    FytMatrix matrix{1, 0, 0, 1, 0, 0};
    std::vector<FytSourceStaticRecord> textRecords;
};

struct FytSourceImport {
    std::string file, name;
    int32_t id = 0;
};
struct FytSourceExport {
    std::string name;
    int32_t id = 0;
};

struct FytSourceMovie {
    char headerDigits[3] = {'1', '7', '4'};  // bytes 9, 11 and 13 of the header
    uint32_t width = 640, height = 480, millisecondsPerFrame = 33;
    std::vector<FytSourceFrame> frames;          // the root timeline
    std::vector<FytSourceCharacter> characters;  // index 0 stands for the movie; its entry is not read
    std::vector<FytSourceImport> imports;
    std::vector<FytSourceExport> exports;
};

struct FytMovieImages {
    std::vector<uint8_t> image;
    std::vector<uint8_t> constFile;
};

// False with a message naming the character or control on a fault.
bool FytWriteMovie(const FytSourceMovie& movie, FytMovieImages* out, std::string* error);

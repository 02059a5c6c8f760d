// The controller pictures' glyphs and labels: see FeControllerConfigScreenHelper.h.
#include "menus/FeControllerConfigScreenHelper.h"

#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"

#include <cstring>

namespace {

// Language hashes for the action texts, named here so that the label tables below can be read and
// compared by action.
constexpr unsigned int kNos = 0xD8AF841Au;
constexpr unsigned int kEngageEvent = 0x117A7405u;
constexpr unsigned int kGas = 0xD8AF6485u;
constexpr unsigned int kBrake = 0xC1C92F0Fu;
constexpr unsigned int kHandbrake = 0xB4BC670Au;
constexpr unsigned int kReset = 0xC2E3E20Du;
constexpr unsigned int kPause = 0x529F51B8u;
constexpr unsigned int kSteer = 0x8D9F62D8u;
constexpr unsigned int kCamera = 0x461B41BFu;
constexpr unsigned int kLookBack = 0xC389FBFFu;
constexpr unsigned int kRightStick = 0x2CEB9CE1u;
// A text that is really written, replacing what the label showed. It differs from kKeep, which
// skips the write.
constexpr unsigned int kBlank = 0xF8B346AEu;
constexpr unsigned int kRemoteDesc = 0x6BEB01E2u;
constexpr unsigned int kNunchukDesc = 0x6BEB01E6u;
// In a table: leave the label as the package has it.
constexpr unsigned int kKeep = 0;

// An image name in the package and the texture it is to show. Both are hashed only when SetGlyph
// applies them.
struct Glyph {
    const char* image;
    const char* texture;
};

// Glyph textures by kind (the images of the pad's own face buttons first).
constexpr Glyph kClassicGlyphs[] = {
    {"L1", "CLASSIC_L"}, {"R1", "CLASSIC_R"}, {"PLUS", "CLASSIC_PLUS"}, {"MINUS", "CLASSIC_MINUS"},
    {"1_AND_2_1", "CLASSIC_Y"}, {"1_AND_2_2", "CLASSIC_X"}, {"1", "CLASSIC_Y"}, {"2", "CLASSIC_X"},
    {"A", "CLASSIC_A"}, {"B", "CLASSIC_B"}, {"TRIANGLE_CENTER", "CLASSIC_B"}, {"CIRCLE_CENTER", "CLASSIC_X"},
    {"L1_SCALER", "CLASSIC_L"}, {"L1_CENTER", "CLASSIC_L"}, {"R1_SCALER", "CLASSIC_R"}, {"R1_CENTER", "CLASSIC_R"},
};
// Only six images change for this kind; the others keep the texture they have. A shoulder button
// takes two rows, as its scaler and its centre are separate images.
constexpr Glyph kGameCubeGlyphs[] = {
    {"TRIANGLE_CENTER", "GC_B"}, {"CIRCLE_CENTER", "GC_X"}, {"L1_SCALER", "GC_L"},
    {"L1_CENTER", "GC_L"},       {"R1_SCALER", "GC_R"},     {"R1_CENTER", "GC_R"},
};
// The remote's glyphs; CIRCLE_CENTER is the one that differs between kind 0 and the rest.
constexpr Glyph kRemoteGlyphs[] = {
    {"L1", "L1"}, {"R1", "R1"}, {"PLUS", "START"}, {"MINUS", "R2"}, {"1_AND_2_1", "SQUARE"}, {"1_AND_2_2", "CIRCLE"},
    {"1", "SQUARE"}, {"2", "CIRCLE"}, {"A", "CROSS"}, {"B", "TRIANGLE"}, {"TRIANGLE_CENTER", "TRIANGLE"},
    {"L1_SCALER", "L1"}, {"L1_CENTER", "L1"}, {"R1_SCALER", "R1"}, {"R1_CENTER", "R1"},
};
// Applied together with kRemoteGlyphs. The two tables share no image name, so neither undoes the
// other.
constexpr Glyph kWheelGlyphs[] = {{"WHEEL_1_AND_2_1", "SQUARE"}, {"WHEEL_1_AND_2_2", "CIRCLE"}};

// One text object with its label for each case. The columns differ only where an action is offered
// to a single racer.
struct Label {
    const char* object;
    unsigned int single;    // one local racer
    unsigned int multiple;  // more
};

// Rows name objects of both the remote and the nunchuk. WII_CONTROLLER_DESC is also in
// kRemoteLabels with another hash, so switching between the two kinds rewrites the description.
constexpr Label kNunchukLabels[] = {
    {"WII_CONTROLLER_DESC", kNunchukDesc, kNunchukDesc}, {"WIIMOTE_1", kEngageEvent, kBlank},
    {"WIIMOTE_DPAD_RIGHT", kKeep, kBlank}, {"WIIMOTE_DPAD_DOWN", kKeep, kBlank}, {"WIIMOTE_DPAD_LEFT", kKeep, kBlank},
    {"WIIMOTE_DPAD_UP", kLookBack, kLookBack}, {"WIIMOTE_A", kNos, kNos}, {"WIIMOTE_B", kGas, kGas},
    {"WIIMOTE_2", kCamera, kCamera}, {"WIIMOTE_PLUS", kPause, kPause}, {"WIIMOTE_MINUS", kReset, kReset},
    {"NUNCHUCK_C", kHandbrake, kHandbrake}, {"NUNCHUCK_Z", kBrake, kBrake}, {"WIIMOTE_1AND2", kBlank, kBlank},
};
// Gas and brake each appear twice, on a face button and on a shoulder button; a change of either
// action has to be made in both rows.
constexpr Label kClassicLabels[] = {
    {"CLASSIC_DPAD_UP", kEngageEvent, kBlank}, {"CLASSIC_DPAD_DOWN", kKeep, kBlank},
    {"CLASSIC_DPAD_RIGHT", kKeep, kBlank}, {"CLASSIC_ZR", kKeep, kBlank}, {"CLASSIC_DPAD_LEFT", kCamera, kCamera},
    {"CLASSIC_A", kGas, kGas}, {"CLASSIC_B", kBrake, kBrake}, {"CLASSIC_X", kNos, kNos},
    {"CLASSIC_Y", kHandbrake, kHandbrake}, {"CLASSIC_PLUS", kPause, kPause}, {"CLASSIC_MINUS", kReset, kReset},
    {"CLASSIC_L", kBrake, kBrake}, {"CLASSIC_R", kGas, kGas}, {"CLASSIC_ZL", kBlank, kBlank},
    {"CLASSIC_ANALOG_LEFT", kSteer, kSteer}, {"CLASSIC_ANALOG_RIGHT", kRightStick, kRightStick},
};
constexpr Label kWheelLabels[] = {
    {"WHEEL_DPAD_UP", kEngageEvent, kBlank}, {"WHEEL_DPAD_DOWN", kKeep, kBlank}, {"WHEEL_DPAD_RIGHT", kKeep, kBlank},
    {"WHEEL_DPAD_LEFT", kBlank, kBlank}, {"WHEEL_A", kNos, kNos}, {"WHEEL_B", kHandbrake, kHandbrake},
    {"WHEEL_1", kCamera, kCamera}, {"WHEEL_2", kLookBack, kLookBack}, {"WHEEL_1AND2", kBlank, kBlank},
    {"WHEEL_PLUS", kPause, kPause}, {"WHEEL_MINUS", kReset, kReset}, {"WHEEL_PADDLE_LEFT", kBrake, kBrake},
    {"WHEEL_PADDLE_RIGHT", kGas, kGas},
};
// The left and right directions are blank in both columns, so they show no action however many
// race.
constexpr Label kGameCubeLabels[] = {
    {"GAMECUBE_DPAD_UP", kEngageEvent, kBlank}, {"GAMECUBE_DPAD_DOWN", kKeep, kBlank}, {"GAMECUBE_X", kKeep, kBlank},
    {"GAMECUBE_DPAD_LEFT", kBlank, kBlank}, {"GAMECUBE_DPAD_RIGHT", kBlank, kBlank}, {"GAMECUBE_A", kNos, kNos},
    {"GAMECUBE_B", kHandbrake, kHandbrake}, {"GAMECUBE_Y", kCamera, kCamera}, {"GAMECUBE_Z", kReset, kReset},
    {"GAMECUBE_L", kBrake, kBrake}, {"GAMECUBE_R", kGas, kGas}, {"GAMECUBE_ANALOG_LEFT", kSteer, kSteer},
    {"GAMECUBE_ANALOG_RIGHT", kRightStick, kRightStick}, {"GAMECUBE_START", kPause, kPause},
};
// Also the table for kinds without a case of their own in LabelsOfKind.
constexpr Label kRemoteLabels[] = {
    {"WII_CONTROLLER_DESC", kRemoteDesc, kRemoteDesc}, {"WIIMOTE_DPAD_UP", kEngageEvent, kBlank},
    {"WIIMOTE_DPAD_DOWN", kKeep, kBlank}, {"WIIMOTE_DPAD_RIGHT", kKeep, kBlank},
    {"WIIMOTE_DPAD_LEFT", kLookBack, kLookBack}, {"WIIMOTE_A", kNos, kNos}, {"WIIMOTE_B", kHandbrake, kHandbrake},
    {"WIIMOTE_1", kBrake, kBrake}, {"WIIMOTE_2", kGas, kGas}, {"WIIMOTE_1AND2", kBlank, kBlank},
    {"WIIMOTE_PLUS", kPause, kPause}, {"WIIMOTE_MINUS", kReset, kReset},
};

// These three carry nitrous, gas and brake in kNunchukLabels, and the next list holds the same
// three actions for kRemoteLabels. If an action moves to another button in a table, its highlight
// has to move too.
constexpr const char* kNunchukHighlights[] = {"WIIMOTE_A", "WIIMOTE_B", "NUNCHUCK_Z"};
constexpr const char* kRemoteHighlights[] = {"WIIMOTE_1", "WIIMOTE_2", "WIIMOTE_A"};

void SetGlyph(const char* package, const char* image, const char* texture)
{
    // Image and texture are both found by the hash of their name, so a misspelt name in a table is
    // not noticed when building.
    FE::Image::SetTextureHash(FE::Image::FindImage(package, static_cast<int>(bStringHash(image))), bStringHash(texture));
}

// Taking the array by reference keeps its length, so a table can grow without a count to maintain.
template <int N>
void SetGlyphs(const char* package, const Glyph (&glyphs)[N])
{
    for (const Glyph& g : glyphs) SetGlyph(package, g.image, g.texture);
}

// A kind's labels, by the message its package is sent.
struct LabelTable {
    const char* message;
    // Points into one of the constant tables above, which last for the whole run, so a LabelTable
    // can be returned and copied freely.
    const Label* labels;
    int count;
};

// The count is deduced from the array and so cannot disagree with it.
template <int N>
constexpr LabelTable TableOf(const char* message, const Label (&labels)[N])
{
    return {message, labels, N};
}

// Both SetLabels and PlatSpecificLabel choose their table here, which keeps the labels written and
// the labels reported the same. A new kind needs its case here as well as in
// SetupPlatSpecificLabels.
LabelTable LabelsOfKind(int kind)
{
    switch (kind) {
    case eFE_CC_RIZORIRERA_CLASSIC: return TableOf("SHOW_CLASSIC", kClassicLabels);
    case eFE_CC_GAMECUBE: return TableOf("SHOW_GAMECUBE", kGameCubeLabels);
    case eFE_CC_RIZORIRERA_WHEEL: return TableOf("SHOW_WHEEL", kWheelLabels);
    case eFE_CC_RIZORIRERA_NUNCHUCK: return TableOf("SHOW_NUNCHUCK", kNunchukLabels);
    default: return TableOf("SHOW_WIIMOTE", kRemoteLabels);
    }
}

void SetLabels(const char* package, int kind, bool oneRacer)
{
    const LabelTable table = LabelsOfKind(kind);
    // The message makes the package show the picture group of this kind. Without a cFEng instance
    // it is skipped, but the labels are still written.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(bStringHash(table.message), package, nullptr);
    for (int i = 0; i < table.count; ++i) {
        const Label& l = table.labels[i];
        const unsigned int label = oneRacer ? l.single : l.multiple;
        // For the nunchuk's WIIMOTE_DPAD_DOWN, one racer gives kKeep and the text is left alone;
        // two racers give kBlank and it is overwritten.
        if (label != kKeep) FE::String::SetLanguageHash(package, bStringHash(l.object), label);
    }
}

template <int N>
void Highlight(const char* package, const char* const (&objects)[N])
{
    for (const char* o : objects) FE::Object::SetScript(package, bStringHash(o), bStringHash("HIGHLIGHT"), true);
}

}  // namespace

unsigned int FeControllerConfigScreenHelper::CalcControllerTextureToLoad(int, int port)
{
    // Without a manager the kind counts as 0.
    const int kind = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayerControllerConfig(port) : 0;
    // Set before the switch, so that a kind without a case still yields a picture name.
    const char* texture = "DYNAMIC_LOADING_CONTROLLER_REV_C1";
    switch (kind) {
    case eFE_CC_RIZORIRERA_NUNCHUCK: texture = "DYNAMIC_LOADING_CONTROLLER_REV_C5"; break;
    case eFE_CC_RIZORIRERA_CLASSIC: texture = "DYNAMIC_LOADING_CONTROLLER_REV_C6"; break;
    case eFE_CC_RIZORIRERA_WHEEL: texture = "DYNAMIC_LOGITECH_WHEEL_REV"; break;
    case eFE_CC_GAMECUBE: texture = "DYNAMIC_LOADING_CONTROLLER_GC_C1"; break;
    default: break;
    }
    return bStringHash(texture);
}

void FeControllerConfigScreenHelper::SetupPlatSpecificLabels(const char* package, int controllerKind, bool, JoystickPort)
{
    int racers = 0;
    // A failed read counts as no racers, whatever the call left in the variable.
    if (!gTheDALManager.GetInt(3009, racers, -1)) racers = 0;
    // Exactly one racer selects the single column. A count of 0, which includes a failed read,
    // uses the multiple column just as 2 does.
    const bool oneRacer = racers == 1;
    switch (controllerKind) {
    case eFE_CC_RIZORIRERA_CLASSIC:
        SetGlyphs(package, kClassicGlyphs);
        SetLabels(package, controllerKind, oneRacer);
        break;
    case eFE_CC_GAMECUBE:
        SetGlyphs(package, kGameCubeGlyphs);
        SetLabels(package, controllerKind, oneRacer);
        break;
    case eFE_CC_RIZORIRERA_WHEEL:
        SetGlyphs(package, kWheelGlyphs);
        SetGlyphs(package, kRemoteGlyphs);
        // CIRCLE_CENTER is not in kRemoteGlyphs because its texture depends on the kind. Each
        // branch using that table sets it separately, or the image would keep its earlier texture.
        SetGlyph(package, "CIRCLE_CENTER", "CIRCLE");
        SetLabels(package, controllerKind, oneRacer);
        break;
    case eFE_CC_RIZORIRERA_NUNCHUCK:
        SetGlyphs(package, kRemoteGlyphs);
        SetGlyph(package, "CIRCLE_CENTER", "CIRCLE");
        SetLabels(package, controllerKind, oneRacer);
        // The highlighted objects belong to the nunchuk's own label table; the classic, GameCube
        // and wheel cases highlight nothing.
        Highlight(package, kNunchukHighlights);
        break;
    default: {
        // Kinds beyond the remote's two get its labels but keep the package's glyphs.
        const bool remote = controllerKind == eFE_CC_RIZORIRERA_WIIMOTE || controllerKind == eFE_CC_RIZORIRERA_WIIMOTE_WHEEL;
        if (remote) {
            SetGlyphs(package, kRemoteGlyphs);
            // The plain remote is held sideways: its centre glyph is the other button.
            SetGlyph(package, "CIRCLE_CENTER", controllerKind == eFE_CC_RIZORIRERA_WIIMOTE ? "CROSS" : "CIRCLE");
        }
        // Runs for unknown kinds too, which therefore also get the SHOW_WIIMOTE message.
        SetLabels(package, controllerKind, oneRacer);
        if (remote) Highlight(package, kRemoteHighlights);
        break;
    }
    }
}

// Answers from the same tables without touching a package. For the GameCube kind and "GAMECUBE_X"
// it returns kBlank with several racers and 0 with one.
unsigned int FeControllerConfigScreenHelper::PlatSpecificLabel(int controllerKind, const char* object, bool oneRacer)
{
    const LabelTable table = LabelsOfKind(controllerKind);
    // Names are compared as text and the first match wins; each object appears once in its table.
    for (int i = 0; i < table.count; ++i)
        if (std::strcmp(table.labels[i].object, object) == 0)
            return oneRacer ? table.labels[i].single : table.labels[i].multiple;
    // An object missing from the table gives the same 0 as a row marked kKeep, so a caller cannot
    // tell the two apart.
    return kKeep;
}

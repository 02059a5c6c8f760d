// The roadblock layouts and the choice among them.
#include "ai/AIRoadblockSetup.h"

namespace {

// Holds two constant tables of roadblock layouts, one plain and one with spike strips, and picks
// from them by road width and cars at hand. The small helpers below build the table entries, so
// that a row shows just position and angle. PickRoadblockSetup walks one table up to its closing
// entry and returns a pointer into it. Nothing here changes at run time, so calls don't depend on
// each other.
constexpr RoadblockElement car(float x, float z, float angle) { return {kCar, x, z, angle}; }
constexpr RoadblockElement bar(float x, float z, float angle) { return {kBarrier, x, z, angle}; }
constexpr RoadblockElement spk(float x, float z, float angle) { return {kSpikeStrip, x, z, angle}; }

// Layouts at or below this width end a table.
constexpr float kEndOfTable = 0.1f;

}  // namespace

// The vehicle count of an entry equals its number of car elements; barriers aren't counted, so
// adding a car to a layout means raising the count too. Elements left out are zeroed and read as
// kNone. A layout of six elements fills mContents and has no kNone behind it, so a reader must
// also stop at kMaxElements.
const RoadblockSetup RoadblockCandidateList[] = {
    {8.0f, 2, {car(-3, 0, 0.75f), car(2, -0.35f, 0.27f)}},
    {12.0f, 3, {car(-5.2f, -2, 0.875f), car(0, -2, 0.12f), car(4.5f, -1, 0.87f), bar(-2.9f, 0.2f, 0.48f)}},
    {5.5f, 2, {car(-2, 0, 0.26f), car(2, 5, 0.48f), bar(1.5f, 1.7f, 0.61f)}},
    {6.5f, 2, {car(-2, 0, 0.75f), car(3, 4, 0.25f), bar(1.5f, 1.7f, 0.61f)}},
    {8.5f, 2, {car(-0.9f, 0, 0.72f), car(4, 0, 0.32f), bar(-4.8f, -0.8f, 0.54f)}},
    {15.0f, 4,
     {car(-5, 0, 0.71f), car(1, 0, 0.29f), car(5, 6, 0.24f), car(8, 2, 0.5f), bar(4.1f, -1.4f, 0.57f),
      bar(6.1f, -1.4f, 0.43f)}},
    {13.0f, 3,
     {car(-4, 1, 0.26f), car(-0.9f, -4.2f, 0.75f), car(5, -4, 0.26f), bar(-3.3f, -2.2f, 0.4f),
      bar(-5, -4, 0.46f)}},
    {11.4f, 3,
     {car(-4.4f, -1.2f, 0.65f), car(0, 2.4f, 0.24f), car(4.4f, -1.2f, 0.35f), bar(0, -2.7f, 0.49f),
      bar(2.1f, 0, 0.35f), bar(-2.1f, 0, 0.65f)}},
    {12.1f, 3,
     {car(-4.5f, 0, 0.75f), car(1, 0, 0.25f), car(4, 4.5f, 0.72f), bar(4.3f, -1.2f, 0.48f),
      bar(4.9f, 0.3f, 0.04f)}},
    {10.0f, 4,
     {car(-4.5f, 0, 0.27f), car(-0.3f, -4, 0.75f), car(4.2f, -4, 0.24f), car(4, 0, 0.26f), bar(-4.9f, -5, 0.51f),
      bar(-4.2f, -3.3f, 0.53f)}},
    {14.0f, 4,
     {car(-4.5f, 0, 0.25f), car(1, 0, 0.75f), car(0, 5.4f, 0.25f), car(5.3f, 5.4f, 0.22f), bar(-2, 2.2f, 0.37f),
      bar(5.4f, -0.2f, 0.53f)}},
    {12.0f, 4,
     {car(-4.3f, 0, 0.74f), car(-5, 4, 0.75f), car(0.2f, 4, 0.27f), car(4, 0, 0.25f), bar(-0.7f, -1, 0.355f),
      bar(0.7f, -1, 0.635f)}},
    {22.0f, 4, {car(-9, 0, 0.74f), car(-3, 0, 0.25f), car(3, 0, 0.75f), car(9, 0, 0.25f), bar(0, -3, 0.5f)}},
    {15.0f, 3, {car(-5.9f, 0, 0.74f), car(0, 0, 0.25f), car(5.9f, 0, 0.75f), bar(3, -2, 0.51f)}},
    {28.0f, 5,
     {car(-12, 0, 0.74f), car(-6, 0, 0.25f), car(0, 0, 0.75f), car(6, 0, 0.75f), car(12, 0, 0.25f),
      bar(-3, -3.4f, 0.5f)}},
    {0.0f, 0, {}},
};

// Here a spike strip takes the place of cars and isn't counted as a vehicle. The narrowest layout
// needs more than 8 m, so a 7 m road gets null with spikes, though the plain table has a 6.5 m
// layout for two cars.
const RoadblockSetup SPIKES_RoadblockCandidateList[] = {
    {8.0f, 1, {car(-3, 0, 0.75f), spk(2, -0.35f, 0.52f)}},
    {15.0f, 3,
     {spk(-5, 0, 0.51f), car(1, 0, 0.29f), car(5, 6, 0.24f), car(8, 2, 0.5f), bar(4.1f, -1.4f, 0.57f),
      bar(6.1f, -1.4f, 0.43f)}},
    {15.0f, 2,
     {car(-4, 1, 0.26f), car(-0.9f, -4.2f, 0.75f), spk(5, -4, 0.52f), bar(-3.3f, -2.2f, 0.4f), bar(-5, -4, 0.46f)}},
    {14.1f, 2,
     {spk(-4.8f, 0, 0.5f), car(1, 0, 0.25f), car(4, 4.5f, 0.72f), bar(4.3f, -1.2f, 0.48f), bar(4.9f, 0.3f, 0.04f)}},
    {12.0f, 3,
     {car(-4, 0, 0.27f), spk(-0.3f, -4.4f, 0.5f), car(4.8f, -4, 0.24f), car(4, 0, 0.26f), bar(-4.9f, -5, 0.51f),
      bar(-4.2f, -3.3f, 0.53f)}},
    {13.0f, 3,
     {spk(-4, 0, 0.51f), car(-5, 4, 0.75f), car(0.2f, 4, 0.27f), car(4, 0, 0.25f), bar(-0.7f, -1, 0.355f),
      bar(0.7f, -1, 0.635f)}},
    {21.0f, 2, {spk(-9, 0, 0.48f), car(-3, 0, 0.25f), car(3, 0, 0.75f), spk(9, 0, 0.52f), bar(0, -3, 0.5f)}},
    {15.0f, 2, {spk(-5.2f, 0, 0.51f), car(0, 0, 0.25f), car(5.9f, 0, 0.75f), bar(3, -2, 0.51f)}},
    {28.0f, 4, {car(-12, 0, 0.74f), car(-6, 0, 0.25f), spk(-1, 0, 0.51f), car(5, 0, 0.75f), car(11, 0, 0.25f)}},
    {0.0f, 0, {}},
};

const RoadblockSetup* PickRoadblockSetup(float width, int vehicles, bool spikes)
{
    const RoadblockSetup* best = nullptr;
    float bestSlack = 0.0f;
    // The loop has no length to go by: it ends at the entry of width 0, so both tables must keep
    // that entry last.
    for (const RoadblockSetup* s = spikes ? SPIKES_RoadblockCandidateList : RoadblockCandidateList;
         s->mMinimumWidthRequired > kEndOfTable; ++s) {
        const float slack = width - s->mMinimumWidthRequired;
        // The road must be strictly wider than the layout: 8 m of road doesn't take an 8 m layout.
        // The negated test also turns away a width that is not a number.
        if (!(slack > 0.0f) || vehicles < s->mRequiredVehicles) continue;
        // For 12.5 m, three cars and no spikes, the 12 m layout leaves 0.5 m and is then beaten by
        // the 12.1 m one with 0.4 m. Equal margins keep the earlier entry, so table order matters:
        // at 16 m, four cars get the first 15 m layout and three cars the second.
        if (best == nullptr || slack < bestSlack) {
            best = s;
            bestSlack = slack;
        }
    }
    return best;
}

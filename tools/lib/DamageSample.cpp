// The campaign's fixed sample, as CI runs it.
#include "lib/DamageSample.h"

namespace {

struct SamplePick {
    DamageKind kind;
    const char* file;
    const char* where;  // the variant whose place begins so; empty: the kind's first
    int nth = 0;        // of the variants that match, the one after this many
};

// The places where damage once reached game code unchecked come first.
const SamplePick kPicks[] = {
    {DamageKind::Emptied, "GLOBAL/ATTRIBUTES.BIN", ""},
    // A quarter of the way in, wherever that falls as the file grows: the
    // compressed data cut short, past the header.
    {DamageKind::Truncated, "GLOBAL/INGAMEB.LZC", "cut at byte", 1},
    {DamageKind::RandomFile, "TRACKS/STREAMDEMO.BUN", ""},
    {DamageKind::RandomBytes, "GLOBAL/INGAMEB.LZC", "chunk 0x8003B900 header"},
    {DamageKind::ChunkSizeHuge, "GLOBAL/GLOBALB.BUN", "chunk 0x00034201 header"},
    {DamageKind::ChunkSizeNegative, "TRACKS/STREAMDEMO.BUN", "chunk 0x0003B802 header"},
    {DamageKind::ChunkSizePast, "TRACKS/DEMO.BUN", "chunk 0x80034150 header"},
    {DamageKind::ChunkIdUnknown, "GLOBAL/INGAMEB.LZC", "chunk 0x0003B901 header"},
    {DamageKind::ChunkIdSwapped, "GLOBAL/GLOBALB.BUN", "chunk 0x00034201 header"},
    {DamageKind::WordHuge, "GLOBAL/GLOBALB.BUN", "chunk 0x00034201 +136"},      // the demo track's number
    {DamageKind::WordNegative, "TRACKS/DEMO.BUN", "chunk 0x0003B800 +16"},      // the world map's tree
    {DamageKind::WordRecordSize, "GLOBAL/INGAMEB.LZC", "chunk 0x0003B901 +4"},  // the car's bounds count
    {DamageKind::ShortField, "GLOBAL/GLOBALB.BUN", "chunk 0x00034201 +138"},    // the demo track's number
    {DamageKind::FloatField, "TRACKS/DEMO.BUN", "chunk 0x0003B800 +392"},       // a road node's position
    {DamageKind::PathName, "GLOBAL/GLOBALB.BUN", "chunk 0x00034201 +64"},       // the demo track's region
    // The scripts that run come with the pack image, read from the LZ twin.
    {DamageKind::ScriptLoop, "GLOBAL/GAMEPLAY.LZC", ""},
    {DamageKind::ScriptError, "GLOBAL/GAMEPLAY.LZC", ""},
    {DamageKind::ScriptMemory, "GLOBAL/GAMEPLAY.LZC", ""},
    {DamageKind::LinkOut, "GLOBAL/ATTRIBUTES.BIN", "a link to /etc/passwd"},
    {DamageKind::CaseDuplicate, "GLOBAL/InGameA.bun", ""},
};

}  // namespace

std::vector<DamageVariant> DamageSample(const std::string& discDir)
{
    std::vector<DamageVariant> sample;
    for (const SamplePick& pick : kPicks) {
        // Every place of the file, so that a pick stays found as files grow.
        int skip = pick.nth;
        for (const DamageVariant& v : ListDamageVariants(discDir, pick.file, 1 << 20)) {
            if (v.kind != pick.kind || v.where.rfind(pick.where, 0) != 0 || skip-- > 0) continue;
            sample.push_back(v);
            break;
        }
    }
    return sample;
}

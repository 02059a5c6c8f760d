// The part database: slot and part-id names, part attributes and name hashes,
// model-name hashes and the search for the parts that fit a slot.
#include "CarDataFixture.h"

using namespace CarFixture;

namespace {

// Types X (0) and WHEELS (1) of the table, and Z, a type no slot of X searches.
class CarPartDatabaseTest : public ::testing::Test {
protected:
    // Writes one pack with the parts of three types and loads it after the type and slot tables,
    // which the searches by slot rely on.
    void SetUp() override
    {
        CarDataWriter::PartPack pack;
        // AddPart returns the position in adding order. It equals the position in the table only
        // because the parts are added type by type; an X part added after the Z ones would shift
        // those behind it.
        hoodA = pack.AddPart("X", Named("HOOD_A", CARSLOTID_HOOD));
        // The last argument is the upgrade level. B is at level 1 while A and C are at 0, which
        // gives the level searches two groups of different size.
        hoodB = pack.AddPart("X", Named("HOOD_B", CARSLOTID_HOOD, 1));
        hoodC = pack.AddPart("X", Named("HOOD_C", CARSLOTID_HOOD));
        vinylX = pack.AddPart("X", Named("VINYL_X", CARSLOTID_VINYL_SPECIFIC));
        // With false the part gets no attribute table at all, which is not the same as an empty
        // one.
        bare = pack.AddPart("X", {}, false);
        wheel = pack.AddPart("WHEELS", Named("WHEEL_1", CARSLOTID_FRONT_WHEEL));
        hoodZ = pack.AddPart("Z", Named("HOOD_Z", CARSLOTID_HOOD));
        vinylZ = pack.AddPart("Z", Named("VINYL_Z", CARSLOTID_VINYL_SPECIFIC));
        ChunkWriter w;
        AddTables(w);
        pack.Write(w);
        chunks = std::make_unique<LoadedCarChunks>(w.GetBuffer());
        chunks->Load();
    }
    // Parts keep their order within a type; types follow their first use.
    DBCarPart* Part(int added) { return &CarPartPartsTable[added]; }

    // Owns the memory the parts lie in, so a DBCarPart pointer is good only while the fixture
    // lives.
    std::unique_ptr<LoadedCarChunks> chunks;
    // With a single pack loaded these are also the database's own part indices, and GetPartIndex
    // is compared with them directly.
    int hoodA, hoodB, hoodC, vinylX, bare, wheel, hoodZ, vinylZ;
};

}  // namespace

TEST(CarSlotNames, NamesAndSlotMapFollowTheTables)
{
    EXPECT_EQ(GetCarSlotIDFromName("HOOD"), 78);
    // The lookup is case-sensitive, and an unknown name gives -1.
    EXPECT_EQ(GetCarSlotIDFromName("hood"), -1);
    EXPECT_EQ(GetCarSlotIDFromName("MISC"), 108);
    EXPECT_STREQ(GetCarSlotNameFromID(85), "FRONT_WHEEL");
    // 108 is the last slot, so 109 is the first number past the end. The part names run out
    // earlier, at 106.
    EXPECT_EQ(GetCarSlotNameFromID(109), nullptr);
    EXPECT_EQ(GetCarPartNameFromID(106), nullptr);
    EXPECT_EQ(GetCarPartNameFromID(-1), nullptr);
    // Slot 85 is FRONT_WHEEL but part 85 is BRAKE. The two numberings drift apart, so a slot must
    // go through GetCarPartFromSlot before it is used as a part id.
    EXPECT_STREQ(GetCarPartNameFromID(85), "BRAKE");
    EXPECT_EQ(GetCarPartIDFromCrc(UCrc32("PAINT_SWATCH")), 94);
    EXPECT_EQ(GetCarPartIDFromCrc(UCrc32("NO_SUCH_PART")), -1);
    // Samples around the places where the numberings part: 84 maps to itself, 88 to 87. Several
    // slots may share a part, as 95 and 101 both give 94, the paint swatch.
    const std::pair<int, int> slotParts[] = {{0, 0}, {84, 84}, {86, 86}, {88, 87}, {93, 92}, {95, 94}, {96, 99},
                                             {99, 96}, {101, 94}, {102, 95}, {104, 98}, {108, 105}};
    for (const auto& [slot, part] : slotParts) EXPECT_EQ(GetCarPartFromSlot(slot), part) << "slot " << slot;
    EXPECT_EQ(GetCarPartLODChar(0), 'A');
    EXPECT_EQ(GetCarPartLODChar(4), 'E');
    EXPECT_EQ(GetCarPartLODChar(5), '?');
}

TEST_F(CarPartDatabaseTest, APartWithoutAttributesHasNoNameOrId)
{
    const DBCarPart* p = Part(bare);
    // 0xFFFF marks a part with no attribute table. The getters must notice it before using it as
    // an offset; note that the id 0 they return is also what slot 0 maps to, so it does not prove
    // the table is missing.
    EXPECT_EQ(p->AttributeTableOffset, 0xFFFF);
    EXPECT_EQ(p->GetName(), nullptr);
    EXPECT_EQ(p->GetPartID(), 0);
    EXPECT_EQ(p->GetPartNameHash(), 0xFFFFFFFFu);
}

TEST_F(CarPartDatabaseTest, AttributesAreWalkedInTheirTable)
{
    DBCarPart* p = Part(hoodB);
    EXPECT_STREQ(p->GetName(), "HOOD_B");
    EXPECT_EQ(p->GetPartID(), 78);
    EXPECT_EQ(p->GetUpgradeLevel(), 1);
    // A name hash of 0 accepts any attribute, and null starts at the first. Passing the last
    // result back in moves one step on.
    CarPartAttribute* first = p->GetAttribute(0, nullptr);
    CarPartAttribute* second = p->GetAttribute(0, first);
    CarPartAttribute* third = p->GetAttribute(0, second);
    ASSERT_NE(third, nullptr);
    // The part id and upgrade level share this one attribute, from which GetPartID and
    // GetUpgradeLevel above read 78 and 1.
    EXPECT_EQ(third->NameHash, bStringHash("PARTID_UPGRADE_GROUP"));
    EXPECT_EQ(p->GetAttribute(0, third), nullptr);                             // after the last
    EXPECT_EQ(p->GetAttribute(0, Part(hoodA)->GetAttribute(0, nullptr)), nullptr);  // not its own
}

TEST_F(CarPartDatabaseTest, SearchFollowsTheSlotTypesAndLevels)
{
    // In these searches a name hash of 0 means any name and a level of -1 means any level.
    DBCarPart* first = CarPartDB.GetFirstCarPart("test", CarType(0), CARSLOTID_HOOD, 0, -1);
    EXPECT_EQ(first, Part(hoodA));
    EXPECT_EQ(CarPartDB.GetNextCarPart("test", first, CarType(0), CARSLOTID_HOOD, 0, -1), Part(hoodB));
    EXPECT_EQ(CarPartDB.GetNumCarParts(CarType(0), CARSLOTID_HOOD, 0, -1), 3);  // the Z hood is not X's
    // Level 0 has HOOD_A and HOOD_C, level 1 has HOOD_B alone; together they make the 3 counted
    // above.
    EXPECT_EQ(CarPartDB.GetNumCarParts(CarType(0), CARSLOTID_HOOD, 0, 0), 2);
    EXPECT_EQ(CarPartDB.GetNumCarParts(CarType(0), CARSLOTID_HOOD, 0, 1), 1);
    EXPECT_EQ(CarPartDB.GetFirstCarPart("test", CarType(0), CARSLOTID_HOOD, bStringHash("HOOD_C"), -1), Part(hoodC));
    EXPECT_EQ(CarPartDB.GetLastCarPart("test", CarType(0), CARSLOTID_HOOD, 0, -1), Part(hoodC));
    EXPECT_EQ(CarPartDB.GetPrevCarPart("test", Part(hoodA), CarType(0), CARSLOTID_HOOD, 0, -1), nullptr);
    EXPECT_EQ(CarPartDB.GetPrevCarPart("test", Part(hoodC), CarType(0), CARSLOTID_HOOD, 0, -1), Part(hoodB));
    // The wheel slot searches the car's own type, then the shared wheels.
    EXPECT_EQ(CarPartDB.GetFirstCarPart("test", CarType(0), CARSLOTID_FRONT_WHEEL, 0, -1), Part(wheel));
    // A part of a type the slot does not search ends the walk.
    EXPECT_EQ(CarPartDB.GetNextCarPart("test", Part(hoodZ), CarType(0), CARSLOTID_HOOD, 0, -1), nullptr);
    // GetPartIndex does not go by slots. A type hash of 0 takes every type, so the Z hood is found
    // here, while naming X as its type below gives -1.
    EXPECT_EQ(CarPartDB.GetPartIndex(0, 78, bStringHash("HOOD_Z")), hoodZ);
    EXPECT_EQ(CarPartDB.GetPartIndex(bStringHash("X"), 78, 0), hoodA);
    EXPECT_EQ(CarPartDB.GetPartIndex(bStringHash("X"), 78, bStringHash("HOOD_Z")), -1);
}

TEST_F(CarPartDatabaseTest, VinylSpecificPartsAreSharedByEveryType)
{
    DBCarPart* first = CarPartDB.GetFirstCarPart("test", CarType(0), CARSLOTID_VINYL_SPECIFIC, 0, -1);
    // The type given is X, yet the walk goes on from X's vinyl to Z's. A hood search with the same
    // type stops at X's own parts.
    EXPECT_EQ(first, Part(vinylX));
    EXPECT_EQ(CarPartDB.GetNextCarPart("test", first, CarType(0), CARSLOTID_VINYL_SPECIFIC, 0, -1), Part(vinylZ));
}

TEST(CarPartNames, PartNameHashBySelector)
{
    const unsigned int brand = bStringHash("ACME");
    const unsigned int base = 0x12345678u;
    CarDataWriter::PartPack pack;
    // The selector chooses what the hash starts from: 0 the type name, 1 the brand, 2 a base hash
    // stored in the part. The texts are then hashed on from there, each after an underscore.
    pack.AddPart("X", {Attribute::Int("PART_NAME_SELECTOR", 0), Attribute::TextPair("PART_NAME_OFFSETS", "BUMPER", "KIT1")});
    pack.AddPart("X", {Attribute::Int("PART_NAME_SELECTOR", 1), Attribute::Key(kBrandKey, brand),
                       Attribute::TextPair("PART_NAME_OFFSETS", "SPOILER", "")});
    pack.AddPart("X", {Attribute::Int("PART_NAME_SELECTOR", 2), Attribute::UInt("PART_NAME_BASE_HASH", base),
                       Attribute::TextPair("PART_NAME_OFFSETS", "HOOD", "")});
    // Selector 1 with no brand attribute: the hash starts from 0 instead of failing.
    pack.AddPart("X", {Attribute::Int("PART_NAME_SELECTOR", 1), Attribute::TextPair("PART_NAME_OFFSETS", "LOGO", "")});
    ChunkWriter w;
    pack.Write(w);
    LoadedCarChunks chunks(w.GetBuffer());
    chunks.Load();
    const unsigned int expected[] = {bStringHash("_BUMPER_KIT1", bStringHash("X")), bStringHash("_SPOILER", brand),
                                     bStringHash("_HOOD", base), bStringHash("_LOGO", 0)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CarPartPartsTable[i].GetPartNameHash(), expected[i]) << "part " << i;
}

TEST(CarPartNames, ModelNameHashPerLevelAndMorph)
{
    // Attributes shared by the three parts with built names. The level picks a letter from "ABC",
    // and the two base texts are joined by an underscore.
    auto models = [](std::vector<Attribute> more) {
        std::vector<Attribute> a = {Attribute::Int("LOD_NAME_PREFIX_SELECTOR", 0),
                                    Attribute::Text("LOD_CHARACTERS_OFFSET", "ABC"),
                                    Attribute::TextPair("LOD_BASE_NAME", "KESTREL", "HOOD")};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    CarDataWriter::PartPack pack;
    pack.AddPart("X", models({Attribute::Int("MAX_LOD", 2), Attribute::Int("MORPHTARGET_NUM", 3)}));
    pack.AddPart("X", models({Attribute::Int("MAX_LOD", 2)}));
    // The highest level is out of range for this part, so even a request for level 0 must fail, as
    // the check concerns the part and not the level asked for.
    pack.AddPart("X", models({Attribute::Int("MAX_LOD", 5)}));
    unsigned int table[60];
    // All ones means "no model here". The getter turns it into 0, so callers have one value to
    // test for.
    for (int i = 0; i < 60; ++i) table[i] = 0xFFFFFFFFu;
    table[CarPartModelTable::Index(0, 1, 0)] = 0xABCD0001u;
    pack.AddModelTable(table);
    pack.AddPart("X", {Attribute::Int("MODEL_TABLE_OFFSET", 0)});
    ChunkWriter w;
    pack.Write(w);
    LoadedCarChunks chunks(w.GetBuffer());
    chunks.Load();
    const unsigned int x = bStringHash("X");
    const DBCarPart* morphable = &CarPartPartsTable[0];
    // Level 1 gives the letter B and morph 2 gives T1, one less than the morph number. Morph 0 is
    // the plain model and has no T part, as the next check shows.
    EXPECT_EQ(morphable->GetModelNameHash(0, 1, 2), bStringHash("_KESTREL_HOOD_T1_B", x));
    EXPECT_EQ(morphable->GetModelNameHash(0, 0, 0), bStringHash("_KESTREL_HOOD_A", x));
    EXPECT_EQ(morphable->GetModelNameHash(0, 3, 0), 0u);   // above MAX_LOD
    EXPECT_EQ(morphable->GetModelNameHash(0, -1, 0), 0u);
    EXPECT_EQ(CarPartPartsTable[1].GetModelNameHash(0, 0, 1), 0u);  // no morph targets
    const DBCarPart* tabled = &CarPartPartsTable[3];
    EXPECT_EQ(tabled->GetModelNameHash(0, 1, 0), 0xABCD0001u);
    EXPECT_EQ(tabled->GetModelNameHash(0, 2, 0), 0u);
    EXPECT_NE(FailureOf([&] { CarPartPartsTable[2].GetModelNameHash(0, 0, 0); })
                  .find("ERROR: MaxLod is out of range for this car part!  Check tormel"),
              std::string::npos);
}

TEST(CarPartNames, LookupsUseThePartsOwnPack)
{
    CarDataWriter::PartPack first, second;
    first.AddPart("X", Named("FIRST_HOOD", CARSLOTID_HOOD));
    // The padding text moves this pack's name to another place in its string table. A lookup that
    // used the wrong pack's table would then read a different text.
    second.AddPart("Y", {Attribute::Text("PADDING", "SOME_LONGER_TEXT"), Attribute::Text("NAME_OFFSET", "SECOND")});
    ChunkWriter w1, w2;
    AddTables(w1);
    first.Write(w1);
    second.Write(w2);
    LoadedCarChunks a(w1.GetBuffer()), b(w2.GetBuffer());
    a.Load();
    // Loaded last, so the global tables now belong to this pack. The part checked below is from
    // the first and must not be read through them.
    b.Load();
    // Packs are listed in load order, so the head is the first one loaded.
    const DBCarPart* hood = &CarPartDB.CarPartPackList.GetHead()->PartsTable[0];
    EXPECT_STREQ(hood->GetName(), "FIRST_HOOD");
    EXPECT_EQ(hood->GetCarTypeNameHash(), bStringHash("X"));
    EXPECT_EQ(CarPartDB.GetFirstCarPart("test", CarType(0), CARSLOTID_HOOD, 0, -1), hood);
}

// Loading car data: the type table, slot types, part packs in their order,
// with their counts, offsets and indices checked against the chunks.
#include <cstring>
#include <tuple>

#include "CarDataFixture.h"
#include "frontend/feng/FEHash.h"

using namespace CarFixture;

namespace {

// Two hoods of one type, at upgrade levels 0 and 1. The tests below count on exactly two parts and
// one type name when they change single header fields.
CarDataWriter::PartPack TwoPartPack(const char* type)
{
    CarDataWriter::PartPack pack;
    pack.AddPart(type, Named("HOOD_A", CARSLOTID_HOOD));
    pack.AddPart(type, Named("HOOD_B", CARSLOTID_HOOD, 1));
    return pack;
}

}  // namespace

TEST(CarInfoLoading, TakesItsChunksAndDeclinesOthers)
{
    ChunkWriter w;
    AddTables(w);
    TwoPartPack("X").Write(w);
    w.AddChunk(0x00034601, nullptr, 0);  // not a car chunk
    LoadedCarChunks chunks(w.GetBuffer());
    std::vector<std::pair<unsigned int, int>> answers;
    // The pack's container is handed over as one chunk and its sub-chunks are not visited, so the
    // pack has a single entry in the list below.
    chunks.ForEachChunk([&](bChunk* c) { answers.push_back({c->GetID(), LoaderCarInfo(c)}); });
    const std::vector<std::pair<unsigned int, int>> expected = {
        {0x34600, 1}, {0x34607, 1}, {0x34608, 1}, {0x34609, 1}, {0x80034602, 1}, {0x34601, 0}};
    EXPECT_EQ(answers, expected);
    // The slot tables are not unloaded by this loader.
    chunks.ForEachChunk([&](bChunk* c) {
        // This loader takes back the type table and the pack. It declines the three slot chunks,
        // and the unknown one as before.
        const int expected = c->GetID() == 0x34600 || c->GetID() == 0x80034602 ? 1 : 0;
        EXPECT_EQ(UnloaderCarInfo(c), expected) << std::hex << c->GetID();
    });
    // Unloading must clear the globals too, since the chunk memory they pointed into goes away
    // with the chunks.
    EXPECT_EQ(CarTypeInfoArray, nullptr);
    EXPECT_EQ(MasterCarPartPack, nullptr);
    EXPECT_EQ(CarPartDB.NumPacks, 0);
    // The slot tables unload through their own registration.
    chunks.ForEachChunk([&](bChunk* c) {
        if (c->GetID() != 0x34607) return;
        // A failed ASSERT leaves only this lambda, not the test, but that is enough to keep the
        // next line from using a null loader.
        ASSERT_NE(bChunkLoader::FindLoader(c->GetID()), nullptr);
        EXPECT_EQ(bChunkLoader::FindLoader(c->GetID())->UnloaderFunction(c), 1);
    });
    EXPECT_EQ(DefaultSlotTypeNameTable, nullptr);
}

TEST(CarInfoLoading, SlotTypeOverridesAreCountedFromTheChunk)
{
    ChunkWriter w;
    CarSlotTypeOverride o{};
    o.CarType = bStringHash("X");
    o.SlotId = CARSLOTID_HOOD;
    o.LookupType[0] = bStringHash("SHARED");
    // The same override is stored twice. The count is of records in the chunk, so repeats are
    // neither merged nor refused.
    CarDataWriter::AddSlotTypes(w, CarDataWriter::DefaultSlotTypes(0), {o, o});
    LoadedCarChunks chunks(w.GetBuffer());
    EXPECT_EQ(chunks.Load(), 1);
    // The chunk holds no count. It is what remains after the fixed part: 3124 bytes less 3052
    // leave 72, which is 2 records of 36.
    EXPECT_EQ(chunks.First()->GetSize(), 3052 + 2 * 36 + 0);
    EXPECT_EQ(NumSlotTypeOverrides, 2);
}

TEST(CarInfoLoading, TypeTableMustHoldEveryType)
{
    // Cleared first, so that the null check at the end tells whether the refused table was
    // installed.
    CarTypeInfoArray = nullptr;
    ChunkWriter w;
    std::vector<CarTypeInfo> types = Types();
    // One record short of the 86 that the message names. The table is read by type number, so a
    // short one would leave the last type reading past its end.
    types.pop_back();
    CarDataWriter::AddCarTypeTable(w, types);
    LoadedCarChunks chunks(w.GetBuffer());
    const std::string failure = FailureOf([&] { chunks.Load(); });
    EXPECT_NE(failure.find("chunk 0x00034600"), std::string::npos) << failure;
    EXPECT_NE(failure.find("not 86 records"), std::string::npos) << failure;
    EXPECT_EQ(CarTypeInfoArray, nullptr);
}

TEST(CarInfoLoading, TwoPacksNumberTheirPartsInLoadOrder)
{
    ChunkWriter w1, w2;
    TwoPartPack("X").Write(w1);
    CarDataWriter::PartPack second = TwoPartPack("Y");
    second.AddPart("Y", Named("HOOD_C", CARSLOTID_HOOD));
    second.Write(w2);
    LoadedCarChunks first(w1.GetBuffer());
    first.Load();
    {
        // The scope unloads the second pack while the first is still loaded, so the checks after
        // it can see the globals move back.
        LoadedCarChunks other(w2.GetBuffer());
        other.Load();
        CarPartPack* a = CarPartDB.CarPartPackList.GetHead();
        CarPartPack* b = a->GetNext();
        // A pack starts where the one before it ends: the first holds indices 0 and 1, this one 2
        // to 4.
        EXPECT_EQ(b->StartIndex, 2);
        EXPECT_EQ(MasterCarPartPack, b);
        EXPECT_EQ(CarPartPartsTable, b->PartsTable);
        EXPECT_EQ(CarPartStringTable, b->StringTable);
        EXPECT_EQ(CarPartDB.NumParts, 5);
        // The start index 2 plus position 2 within the pack. With 5 parts in all, 4 is the last
        // valid index, and 5 and -1 below give null.
        EXPECT_EQ(CarPartDB.GetPartIndex(&b->PartsTable[2]), 4);
        EXPECT_EQ(CarPartDB.GetCarPartByIndex("test", 1), &a->PartsTable[1]);
        EXPECT_EQ(CarPartDB.GetCarPartByIndex("test", 5), nullptr);
        EXPECT_EQ(CarPartDB.GetCarPartByIndex("test", -1), nullptr);
    }
    // Unloading the second: the globals follow the first again, not freed memory.
    CarPartPack* a = CarPartDB.CarPartPackList.GetHead();
    EXPECT_EQ(MasterCarPartPack, a);
    EXPECT_EQ(CarPartPartsTable, a->PartsTable);
    // The totals are taken down with the pack, or the next one loaded would be given a start index
    // that is too high.
    EXPECT_EQ(CarPartDB.NumPacks, 1);
    EXPECT_EQ(CarPartDB.NumParts, 2);
}

TEST(CarInfoLoading, UnloadingTheFirstPackRenumbersTheRest)
{
    ChunkWriter w1, w2;
    TwoPartPack("X").Write(w1);
    TwoPartPack("Y").Write(w2);
    // On the heap so that it can be unloaded before the second one, against the usual order of
    // destruction.
    auto first = std::make_unique<LoadedCarChunks>(w1.GetBuffer());
    first->Load();
    LoadedCarChunks second(w2.GetBuffer());
    second.Load();
    first.reset();
    CarPartPack* remaining = CarPartDB.CarPartPackList.GetHead();
    // The remaining pack was loaded with start index 2. Part indices have no gaps, so it moves
    // down to 0 and its second part goes from index 3 to 1.
    EXPECT_EQ(remaining->StartIndex, 0);
    EXPECT_EQ(CarPartDB.GetPartIndex(&remaining->PartsTable[1]), 1);
}

TEST(CarInfoLoading, ModelTablesKeepHashesOrPointAtTheirTexts)
{
    CarDataWriter::PartPack pack = TwoPartPack("X");
    unsigned int plain[60];
    for (int i = 0; i < 60; ++i) plain[i] = 0x1000u + i;
    // The mark for "no model" sits among real hashes to show that loading leaves it alone.
    plain[5] = 0xFFFFFFFFu;
    pack.AddModelTable(plain);
    // Only entry 0 gets a name. The 59 without one must come out as the same "no model" mark that
    // a plain table uses.
    std::vector<std::string> names(60);
    names[0] = "MODEL_A";
    pack.AddTemplatedModelTable(names);
    ChunkWriter w;
    pack.Write(w);
    LoadedCarChunks chunks(w.GetBuffer());
    chunks.Load();
    const CarPartModelTable& p = CarPartModelsTable[0];
    const CarPartModelTable& t = CarPartModelsTable[1];
    EXPECT_EQ(p.ModelNames[0], 0x1000u);
    EXPECT_EQ(p.ModelNames[5], 0xFFFFFFFFu);
    // In a templated table the loader replaces the stored offset by the address of the text. The
    // entry is an integer, so it is widened to pointer size before it is read as one.
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uintptr_t>(t.ModelNames[0])), "MODEL_A");
    EXPECT_EQ(t.ModelNames[1], 0xFFFFFFFFu);
}

TEST(CarInfoLoading, PackErrorsNameTheirChunk)
{
    // Each case changes one field of a good stream and names a text that the failure must contain.
    // Changing one thing at a time makes sure the check that fires is the one meant.
    struct Case {
        const char* what;
        void (*damage)(std::vector<unsigned char>&);
        const char* expected;
    };
    // The container starts the stream; the pack header record starts at 16.
    const Case cases[] = {
        {"version 5", [](std::vector<unsigned char>& b) { *reinterpret_cast<unsigned int*>(&b[16 + 8]) = 5; },
         "ERROR: CarPartPack version is out of date!  Rebuild the cars!"},
        {"strings before the header",
         [](std::vector<unsigned char>& b) { *reinterpret_cast<unsigned int*>(&b[8]) = BCHUNK_CAR_PART_STRINGS; },
         "ERROR: CarPart chunk is invalid!  Rebuild the cars!"},
        {"a part too many", [](std::vector<unsigned char>& b) { *reinterpret_cast<unsigned int*>(&b[16 + 56]) = 3; },
         "car_part_pack->NumParts == car_parts_chunk->GetSize() / sizeof(DBCarPart)"},
        {"an attribute too many", [](std::vector<unsigned char>& b) { *reinterpret_cast<unsigned int*>(&b[16 + 32]) += 1; },
         "car_part_pack->NumAttributes =="},
        {"a type name too many", [](std::vector<unsigned char>& b) { *reinterpret_cast<unsigned int*>(&b[16 + 40]) = 2; },
         "car_part_pack->NumTypeNames =="},
        {"an attribute table too many",
         [](std::vector<unsigned char>& b) { *reinterpret_cast<unsigned int*>(&b[16 + 24]) += 1; },
         "NumAttributeTables"},
    };
    ChunkWriter w;
    TwoPartPack("X").Write(w);
    const std::vector<unsigned char> good = w.GetBuffer();
    // The byte positions in the cases depend on this layout: 8 bytes of container header, then 8
    // bytes of the first sub-chunk's header, then its data at 16. If the writer changes, these two
    // checks fail first.
    ASSERT_EQ(*reinterpret_cast<const unsigned int*>(&good[0]), BCHUNK_CAR_PART_PACK);
    ASSERT_EQ(*reinterpret_cast<const unsigned int*>(&good[8]), BCHUNK_CAR_PART_PACK_HEADER);
    for (const Case& c : cases) {
        // A fresh copy for each case, so the damage does not add up.
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        LoadedCarChunks chunks(bytes);
        const std::string failure = FailureOf([&] { chunks.Load(); });
        EXPECT_NE(failure.find(c.expected), std::string::npos) << c.what << ": " << failure;
        // The checks must come before the pack joins the database. A refused pack that stayed
        // listed would point into chunks that are freed at the end of this round.
        EXPECT_EQ(CarPartDB.NumPacks, 0) << c.what;
    }
}

TEST(CarInfoLoading, PartOffsetsAndIndicesMustLieInTheirTables)
{
    // A part naming an offset that is not the start of a table.
    ChunkWriter w;
    TwoPartPack("X").Write(w);
    std::vector<unsigned char> bytes = w.GetBuffer();
    // Find the parts sub-chunk (the last one) and point part 1 one unit into table 0.
    LoadedCarChunks probe(bytes);
    bChunk* pack = nullptr;
    // Keeps the last chunk seen. The stream has just the pack, so this is its container.
    probe.ForEachChunk([&](bChunk* c) { pack = c; });
    bChunk* parts = pack->GetFirstChunk();
    // Six steps from the pack header lead to the seventh sub-chunk; the check below guards this
    // count against a change in the writer's order.
    for (int i = 0; i < 6; ++i) parts = parts->GetNext();
    ASSERT_EQ(parts->GetID(), BCHUNK_CAR_PART_PARTS);
    // The probe is never loaded; it serves to find the position. Measured from its first chunk,
    // the distance is the same in the byte vectors, which are then damaged at that place.
    const size_t at = reinterpret_cast<unsigned char*>(parts->GetData()) - reinterpret_cast<unsigned char*>(probe.First());
    std::vector<unsigned char> offset = bytes, typeIndex = bytes;
    *reinterpret_cast<unsigned short*>(&offset[at + 4 + 2]) = 1;
    // Part 1 starts 4 bytes in, after part 0, and its second byte is the type index. The pack has
    // one type name, so 7 lies outside the names.
    typeIndex[at + 4 + 1] = 7;
    for (const auto& [what, damaged] : {std::pair{"offset", offset}, std::pair{"type index", typeIndex}}) {
        LoadedCarChunks chunks(damaged);
        const std::string failure = FailureOf([&] { chunks.Load(); });
        // The message names the parts chunk and not the container, which tells whoever built the
        // data which table to look at.
        EXPECT_NE(failure.find("chunk 0x00034604"), std::string::npos) << what << ": " << failure;
    }
}

TEST(CarInfoLoading, TextsMustEndInsideTheirTables)
{
    // A templated model entry past the string table.
    CarDataWriter::PartPack pack = TwoPartPack("X");
    std::vector<std::string> names(60);
    names[0] = "MODEL_A";
    pack.AddTemplatedModelTable(names);
    ChunkWriter w;
    pack.Write(w);
    // One fault per copy. In the first, a model entry is set to the string table's size divided by
    // 4. Text offsets count in units of 4 bytes, so with a 40-byte table the entry would be 10,
    // which is byte 40, the first one past the end.
    std::vector<unsigned char> pastStrings = w.GetBuffer(), unterminated = w.GetBuffer();
    LoadedCarChunks probe(pastStrings);
    bChunk* strings = probe.First()->GetFirstChunk()->GetNext();
    // Four sub-chunks after the header, counting the strings as the first. The id check below
    // fails if the order changes.
    bChunk* models = strings->GetNext()->GetNext()->GetNext();
    ASSERT_EQ(models->GetID(), BCHUNK_CAR_PART_MODEL_TABLES);
    // Turns an address inside the probe into a position in the byte vectors.
    const auto at = [&](const void* p) {
        return static_cast<size_t>(static_cast<const unsigned char*>(p) - reinterpret_cast<unsigned char*>(probe.First()));
    };
    *reinterpret_cast<unsigned int*>(&pastStrings[at(models->GetData()) + 4]) = strings->GetSize() / 4;
    // Overwrites the zero that ended the last text. A reader of that text would run on into the
    // next chunk.
    unterminated[at(strings->GetData()) + strings->GetSize() - 1] = 'Z';
    for (const auto& [what, damaged, chunk] :
         {std::tuple{"model entry", pastStrings, "chunk 0x0003460A"}, std::tuple{"string table", unterminated, "chunk 0x00034606"}}) {
        LoadedCarChunks chunks(damaged);
        const std::string failure = FailureOf([&] { chunks.Load(); });
        EXPECT_NE(failure.find(chunk), std::string::npos) << what << ": " << failure;
    }
    // A type name that fills its field.
    CarTypeInfoArray = nullptr;
    std::vector<CarTypeInfo> types = Types();
    // Fills the whole name field and leaves no room for the closing zero. The failure must name
    // record 5, so the check has to look at each record and not just the first.
    std::memset(types[5].CarTypeName, 'N', sizeof(types[5].CarTypeName));
    ChunkWriter t;
    CarDataWriter::AddCarTypeTable(t, types);
    LoadedCarChunks table(t.GetBuffer());
    EXPECT_NE(FailureOf([&] { table.Load(); }).find("car type 5 has a name"), std::string::npos);
    EXPECT_EQ(CarTypeInfoArray, nullptr);
}

TEST(CarInfoLoading, UnloadingPresetsRemovesOnlyTheirOwn)
{
    auto preset = [](const char* name) {
        PresetCar p;
        // Clears the record before naming it, so no field holds leftover memory when it is written
        // to the chunk.
        std::memset(static_cast<void*>(&p), 0, sizeof(p));
        std::strcpy(p.PresetName, name);
        return p;
    };
    ChunkWriter w1, w2;
    CarDataWriter::AddPresetCars(w1, {preset("FIRST_A"), preset("FIRST_B")});
    CarDataWriter::AddPresetCars(w2, {preset("SECOND")});
    LoadedCarChunks first(w1.GetBuffer());
    first.Load();
    {
        // Unloaded at the end of this scope while the first chunk stays, so the preset list must
        // lose one entry and keep the two others.
        LoadedCarChunks second(w2.GetBuffer());
        second.Load();
        EXPECT_NE(FindFEPresetCar(FEHashUpper("SECOND")), nullptr);
    }
    EXPECT_EQ(FindFEPresetCar(FEHashUpper("SECOND")), nullptr);
    EXPECT_NE(FindFEPresetCar(FEHashUpper("FIRST_A")), nullptr);
    // FEHashUpper raises the letters before hashing, so the lower-case spelling finds FIRST_B.
    EXPECT_NE(FindFEPresetCar(FEHashUpper("first_b")), nullptr);
}

TEST(CarRecordByteOrder, SwapsLeaveRecordsAsStoredOnThisHost)
{
    // Car chunks are stored in this platform's order: every swap is the identity.
    auto unchanged = [](auto record) {
        std::vector<unsigned char> bytes(sizeof(record));
        // Neighbouring bytes differ under this pattern (1, 8, 15, 22 and so on), so swapping the
        // bytes of a field would change the record and be noticed.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        std::memcpy(static_cast<void*>(&record), bytes.data(), bytes.size());
        record.EndianSwap();
        return std::memcmp(static_cast<const void*>(&record), bytes.data(), bytes.size()) == 0;
    };
    EXPECT_TRUE(unchanged(CarTypeInfo{}));
    EXPECT_TRUE(unchanged(CarSlotTypeOverride{}));
    EXPECT_TRUE(unchanged(CarPartAttribute{}));
    EXPECT_TRUE(unchanged(CarPartModelTable{}));
    EXPECT_TRUE(unchanged(CarPaintPartRecordPacked{}));
    EXPECT_TRUE(unchanged(VinylLayer{}));
    // An attribute table has as many entries as its first number says, so it is built by hand
    // here: a count of 2, then two entries. A swap would turn 0x0102 into 0x0201.
    short table[3] = {2, 0x0102, 0x0304};
    reinterpret_cast<CarPartAttributeTable*>(table)->EndianSwap();
    EXPECT_EQ(table[1], 0x0102);
    EXPECT_EQ(table[2], 0x0304);
}

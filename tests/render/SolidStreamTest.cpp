// Tests of solid streaming packs over a scripted file service: a pack's
// header is a solid list header, and each entry one solid that models find
// when it arrives and lose when it goes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "render/StreamPackLoader.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "support/LoadedSolids.h"

namespace {

std::map<std::string, std::vector<unsigned char>> sSolidFiles;
// One read the code under test has asked for, held with its completion callback until
// SettleSolidReads carries it out.
struct SolidRead {
    void* Buffer;
    std::string File;
    int Position, Bytes;
    void (*Done)(void*, int, void*);
    void *Param, *Param2;
};
std::vector<SolidRead> sSolidReads;
std::vector<std::pair<void (*)(void*), void*>> sSolidDelayed;

// An unknown name gives -1, which keeps a missing file apart from an empty one.
int SolidFileSize(const char* name)
{
    auto it = sSolidFiles.find(name);
    return it == sSolidFiles.end() ? -1 : static_cast<int>(it->second.size());
}
// Nothing is copied yet, so the destination buffer has to stay valid until the read is settled.
void SolidFileRead(void* buf, const char* name, int position, int bytes, void (*done)(void*, int, void*), void* param,
                   void* param2)
{
    sSolidReads.push_back({buf, name, position, bytes, done, param, param2});
}
void SolidFileDelay(void (*callback)(void*), void* param) { sSolidDelayed.push_back({callback, param}); }

// Completes every read and delayed callback, including those they queue.
void SettleSolidReads()
{
    // Both queues are tested again on each pass because a callback may add to either. Delayed
    // callbacks run only while no read is waiting.
    while (!sSolidReads.empty() || !sSolidDelayed.empty()) {
        if (!sSolidReads.empty()) {
            // The read is copied out and erased before its callback runs: the callback may queue
            // another, which can move the vector's elements.
            SolidRead r = sSolidReads.front();
            sSolidReads.erase(sSolidReads.begin());
            std::memcpy(r.Buffer, sSolidFiles[r.File].data() + r.Position, static_cast<size_t>(r.Bytes));
            r.Done(r.Param, 0, r.Param2);
        } else {
            auto d = sSolidDelayed.front();
            sSolidDelayed.erase(sSolidDelayed.begin());
            d.first(d.second);
        }
    }
}

TEST(SolidStream, StreamedSolidsComeAndGoWithTheirModels)
{
    // The file service is global, so it is saved here and put back at the end, after the last
    // settling.
    const StreamPackFileService saved = gStreamPackFiles;
    gStreamPackFiles = {SolidFileSize, SolidFileRead, SolidFileDelay};
    SolidListWriter list;
    list.Filename = "CARS.BIN";
    list.Solids = {MakeBoxSolid("WHEEL", 0.3f, 0.3f, 0.1f, ""), MakeBoxSolid("BODY", 2.0f, 1.0f, 0.7f, "")};
    sSolidFiles["CARS.BIN"] = WriteStreamingSolidPack(list);

    // The model is made before its solid exists, so it has to be bound when the solid arrives.
    eModel wheel(bStringHash("WHEEL"), false);
    ASSERT_EQ(eLoadStreamingSolidPack("CARS.BIN", nullptr, nullptr, _kCategoryIndex_Streamer, 0), 1);
    SettleSolidReads();
    // Opening the pack brings in its header alone; the model stays without a solid until the entry
    // is requested.
    EXPECT_EQ(eIsStreamingSolidPackLoading("CARS.BIN"), 0);
    EXPECT_EQ(wheel.Solid, nullptr);

    unsigned int name = bStringHash("WHEEL");
    eLoadStreamingSolid(&name, 1, nullptr, nullptr, _kCategoryIndex_Streamer, 0);
    SettleSolidReads();
    ASSERT_NE(wheel.Solid, nullptr);
    EXPECT_STREQ(wheel.GetName(), "WHEEL");
    // BODY is in the same pack but was not requested, so it must not come in with WHEEL.
    EXPECT_EQ(eFindSolid(bStringHash("BODY")), nullptr);

    eUnloadStreamingSolid(&name, 1);
    SettleSolidReads();
    // The model outlives its solid, so unloading has to reset its pointer as well as take the
    // solid out of the look-up.
    EXPECT_EQ(wheel.Solid, nullptr);
    EXPECT_EQ(eFindSolid(name), nullptr);
    eUnloadStreamingSolidPack("CARS.BIN");
    SettleSolidReads();
    gStreamPackFiles = saved;
}

}  // namespace

// Building a mix map: state copies, expansion of references over other
// states' copies, shared output arrays and curve entries, and rebuilding
// the same image with other copy counts.
#include <gtest/gtest.h>

#include "audio/MixerTestSupport.h"
#include "audio/mixer/ZYLMixMapState.h"
#include "audio/mixer/ZYLMixShape.h"

using Morvex::DMixIO;
using namespace Morvex;

namespace {

// The main state reads one AI-car value per copy through its scales, a cop
// state the game may have none of, and the player car's own controls.
MixMapWriter RaceMap()
{
    MixMapWriter w;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    MixMapWriter::MixControl scaled;
    scaled.input = MixCtl(eMM_MAIN, 0, 3);
    scaled.curve = SHAPE_UP_LINEAR;
    scaled.swing = -1200;
    scaled.scales = {MixObj(eMM_AIRACECAR, 0, 5)};
    main.mixControls.push_back(scaled);
    MixMapWriter::SubChannel cops;
    cops.inputs = {MixElem(DMIXID_MIXCH, eMM_COPCAR, 0) | (1u << 28), MixElem(DMIXID_MIXCTL, eMM_MAIN, 0)};
    main.subChannels.push_back(cops);
    main.masterChannels.push_back(MixMaster(MixCtl(eMM_MAIN, 0, 0), {MixElem(DMIXID_MIXCH, eMM_MAIN, 0) | (1u << 28)}, 0, 0));
    w.states.push_back(main);

    MixMapWriter::State cop;
    cop.index = eMM_COPCAR;
    MixMapWriter::SubChannel siren;
    siren.inputs = {MixObj(eMM_COPCAR, 0, 1)};
    cop.subChannels.push_back(siren);
    w.states.push_back(cop);

    MixMapWriter::State car;
    car.index = eMM_PLAYERCAR;
    for (int i = 0; i < 2; ++i) {  // two controls, one input, one curve
        MixMapWriter::MixControl c;
        c.input = MixObj(eMM_PLAYERCAR, 0, 2);
        c.curve = SHAPE_DWN_EQPWR;
        c.swing = i == 0 ? 0 : 600;
        car.mixControls.push_back(c);
    }
    // Engine, engine, exhaust, engine again.
    const unsigned engine = MixObj(eMM_PLAYERCAR, 1, 0), exhaust = MixObj(eMM_PLAYERCAR, 2, 0);
    for (unsigned object : {engine, engine, exhaust, engine})
        car.masterChannels.push_back(MixMaster(object, {MixElem(DMIXID_MIXCTL, eMM_PLAYERCAR, 1)}, 0, 0));
    w.states.push_back(car);
    return w;
}

TEST(MixMapBuild, StatesWithoutEntriesOrCopiesMakeNothingAndReferencesToThemExpandToNothing)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_MAIN] = 1;
    h.mixer.mCopies[eMM_MUSIC] = 4;  // the map has no entry for it
    h.mixer.mCopies[eMM_COPCAR] = 0;
    h.mixer.mCopies[eMM_PLAYERCAR] = 1;
    h.mixer.mCopies[eMM_AIRACECAR] = 2;
    ASSERT_TRUE(h.Build(RaceMap()));
    ZYLMixMap& map = *h.mixer.Map();
    EXPECT_EQ(map.m_nStateMapCount, 2);
    EXPECT_EQ(map.GetStateCopy(eMM_MUSIC, 0), nullptr);
    EXPECT_EQ(map.GetStateCopy(eMM_COPCAR, 0), nullptr);
    EXPECT_EQ(map.m_pStateProcs[eMM_AIRACECAR], nullptr) << "absent from the map";
    ASSERT_NE(map.GetStateCopy(eMM_MAIN, 0), nullptr);
    // The sub channel keeps only its main-state input.
    const stSubMixChProc* sub = map.GetStateCopy(eMM_MAIN, 0)->GetSubMixChProc(0, 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pMixChData_S->NumInputs, 1);
    EXPECT_EQ(sub->pMixChData_U->pInputs[0], &map.GetStateCopy(eMM_MAIN, 0)->GetMixCtlProc(0, 0)->pudata->CmpdBOut);
    EXPECT_EQ(h.mixer.mMixMaster->m_StateRefCount[eMM_MUSIC], 0);
}

TEST(MixMapBuild, AScaleOfAStateWithThreeCopiesMultipliesByAllThree)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_MAIN] = 1;
    h.mixer.mCopies[eMM_AIRACECAR] = 3;
    MixMapWriter w = RaceMap();
    w.states[0].mixControls[0].swing = -1200;
    MixMapWriter::State ai;
    ai.index = eMM_AIRACECAR;
    w.states.push_back(ai);
    ASSERT_TRUE(h.Build(w));
    const stMixCtlProc* ctl = h.mixer.Map()->GetStateCopy(eMM_MAIN, 0)->GetMixCtlProc(0, 0);
    ASSERT_NE(ctl, nullptr);
    ASSERT_EQ(MixExpandedScaleCount(ctl->psdata->pstMixCtlParms->nUScaleCntSwing), 3u);
    const int values[3] = {30000, 16384, 8192};
    for (unsigned k = 0; k < 3; ++k) {
        DMixIO& io = h.IO(MixObj(eMM_AIRACECAR, 0, 0) | (k << 11));
        ASSERT_NE(io.GetDMixInputPtr(), nullptr) << "copy " << k;
        io.SetDMixInput(5, values[k]);
    }
    h.IO(MixCtl(eMM_MAIN, 0, 0)).SetDMixInput(3, 0);  // the curve at 0: the full swing
    h.Frame();
    int g = 32767;
    for (int v : values) g = g * v >> 15;
    const int level = ZYLMixShape::GetdBFromQ15(32767 - (ctl->psdata->nRatio * 32767 >> 15));
    EXPECT_EQ(ctl->pudata->CmpdBOut, level * g >> 15);
    EXPECT_NEAR(level, -1200, 3);
}

TEST(MixMapBuild, OutputArraysCurvesSwingsAndConnections)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_MAIN] = 1;
    h.mixer.mCopies[eMM_PLAYERCAR] = 1;
    ASSERT_TRUE(h.Build(RaceMap()));
    ZYLMixMap& map = *h.mixer.Map();
    const ZYLMixMapState* car = map.GetStateCopy(eMM_PLAYERCAR, 0);
    int* outputs[4];
    for (int i = 0; i < 4; ++i) outputs[i] = car->GetMasterMixChProc(i, 0)->pMixChData_U->pOutputs;
    EXPECT_EQ(outputs[0], outputs[1]) << "one destination in succession shares one array";
    EXPECT_NE(outputs[2], outputs[1]);
    EXPECT_NE(outputs[3], outputs[0]) << "the same destination after another starts a new array";
    EXPECT_NE(outputs[3], outputs[2]);
    EXPECT_EQ(h.IO(MixObj(eMM_PLAYERCAR, 1, 0)).GetDMixOutputPtr(), outputs[0]) << "the object keeps its first array";

    // Two controls, one input and shape: one curve entry.
    EXPECT_EQ(car->GetMixCtlProc(0, 0)->pudata->pstCurveData, car->GetMixCtlProc(1, 0)->pudata->pstCurveData);
    EXPECT_EQ(map.m_CurveProcsTotal[SHAPE_DWN_EQPWR].nUsed, 1);
    const stMixCtlSharedData& flat = *car->GetMixCtlProc(0, 0)->psdata;
    EXPECT_EQ(flat.nRatio, 0);
    EXPECT_EQ(flat.nOffset, 0);
    EXPECT_EQ(car->GetMixCtlProc(1, 0)->psdata->nOffset, 600);

    // Every output array starts cleared and on, each object connected once.
    for (int a = 0; a < map.m_OutputArrays.nUsed / 16; ++a) {
        const int* words = map.m_OutputArrays.pData + 16 * a;
        for (int w = 0; w < 15; ++w) EXPECT_EQ(words[w], 0) << "array " << a << " word " << w;
        EXPECT_EQ(words[15], 1) << "array " << a;
    }
    for (size_t i = 0; i < h.mixer.mConnected.size(); ++i)
        for (size_t j = i + 1; j < h.mixer.mConnected.size(); ++j)
            EXPECT_NE(h.mixer.mConnected[i]->GetDMixID(), h.mixer.mConnected[j]->GetDMixID());
}

struct ArrayCounts {
    int states, mixShared, mixUnique, subUnique, masterUnique, scales, subInputs, masterInputs, outputWords, curves, ios;
};

ArrayCounts CountsOf(const ZYLMixMap& m)
{
    return {m.m_pStateProcMemBlock.nUsed, m.m_MixCtlShared.nUsed, m.m_MixCtlUnique.nUsed, m.m_SubUnique.nUsed,
            m.m_MasterUnique.nUsed,      m.m_ScalePtrs.nUsed,    m.m_SubInputs.nUsed,      m.m_MasterInputs.nUsed,
            m.m_OutputArrays.nUsed,      m.m_CurveProcs.nUsed,   m.m_pDMixIOObj.nUsed};
}

TEST(MixMapBuild, TheSameImageRebuildsForOtherCopyCounts)
{
    MixerHarness h;
    MixMapWriter w = RaceMap();
    MixMapWriter::State ai;
    ai.index = eMM_AIRACECAR;
    w.states.push_back(ai);
    h.SetImage(w.Write());
    struct Case {
        int main, player, ai, cop;
        ArrayCounts want;
    };
    // Main: 1 control (one scale per AI car), 1 sub (1 input + one per cop
    // car), 1 master; player car: 2 controls, 4 masters in 3 arrays; cop car:
    // 1 sub; the AI car state is empty but has its copies.
    const Case cases[] = {
        {1, 1, 3, 0, {5, 3, 3, 1, 5, 3, 1, 5, 64, 2, 7}},
        {1, 2, 1, 2, {6, 3, 5, 3, 9, 1, 5, 9, 112, 3, 10}},
        {1, 0, 0, 0, {1, 1, 1, 1, 1, 0, 1, 1, 16, 1, 1}},
        {1, 1, 3, 0, {5, 3, 3, 1, 5, 3, 1, 5, 64, 2, 7}},
    };
    for (const Case& c : cases) {
        h.mixer.mCopies[eMM_MAIN] = c.main;
        h.mixer.mCopies[eMM_PLAYERCAR] = c.player;
        h.mixer.mCopies[eMM_AIRACECAR] = c.ai;
        h.mixer.mCopies[eMM_COPCAR] = c.cop;
        ASSERT_TRUE(h.BuildImage());
        const ArrayCounts got = CountsOf(*h.mixer.Map());
        const int* g = &got.states;
        const int* want = &c.want.states;
        for (int i = 0; i < static_cast<int>(sizeof(ArrayCounts) / sizeof(int)); ++i)
            EXPECT_EQ(g[i], want[i]) << "copies " << c.player << "/" << c.ai << "/" << c.cop << ", count " << i;
        // Nothing is handed out past what was counted.
        const ZYLMixMap& m = *h.mixer.Map();
        EXPECT_LE(m.m_ScalePtrs.nUsed, m.m_ScalePtrs.nCount);
        EXPECT_LE(m.m_InputBlocks.nUsed, m.m_InputBlocks.nCount);
        h.Frame();
    }
}

}  // namespace

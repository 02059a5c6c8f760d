// The software plug-in catalogue: GUIDs, defaults in their registered form,
// where each event's parameters start, and the tool-side names.
#include "AudioTestSupport.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/plugins/MapChannels.h"
#include "audio/plugins/PlugInCatalogue.h"

using namespace qv::audio::core;

namespace {

struct PlugInCatalogueTest : AudioSystem {};

TEST_F(PlugInCatalogueTest, DescriptorsCarryTheirGuidsTypesCountsAndChannelMaps)
{
    struct Case {
        PlugInDescRunTime* desc;
        const char* name;
        uint32_t guid;
        uint8_t type, constructorParams, attributes, events, varIn, varOut;
        // The first pair of the channel map, with maps giving the number of pairs before the end
        // mark. The negative values -2, -3 and -4 occur as real entries.
        ChannelMapPair firstMap;
        uint32_t maps;
    };
    const Case cases[] = {
        {GainCatalogue::GetPlugInDescRunTime(), "Gain", 0x47616930u, 4, 0, 1, 0, 0, 0, {-3, -4}, 1},
        {GenericPlayerCatalogue::GetPlugInDescRunTime(), "GenericPlayer", MakeGuid("GeP0"), 0, 1, 3, 5, 0, 1, {0, -2}, 1},
        {PacketPlayerCatalogue::GetPlugInDescRunTime(), "PacketPlayer", MakeGuid("PPl0"), 0, 0, 1, 4, 0, 1, {0, -2}, 1},
        {MapChannelsCatalogue::GetPlugInDescRunTime(), "MapChannels", MakeGuid("MCh0"), 1, 64, 0, 0, 1, 0, {-2, -2}, 1},
        {RechannelCatalogue::GetPlugInDescRunTime(), "Rechannel", MakeGuid("Rch0"), 1, 0, 0, 0, 1, 0, {-2, -3}, 1},
        {RouteCatalogue::GetPlugInDescRunTime(), "Route", MakeGuid("Rou0"), 4, 0, 0, 3, 0, 0, {-2, -4}, 1},
        {ReverbIR1Catalogue::GetPlugInDescRunTime(), "ReverbIR1", MakeGuid("RIR1"), 4, 2, 8, 3, 0, 0, {-3, -4}, 5},
        {Pan2D1Catalogue::GetPlugInDescRunTime(), "Pan2D1", MakeGuid("Pn21"), 4, 4, 11, 0, 0, 0, {-3, 2}, 4},
        {PauseCatalogue::GetPlugInDescRunTime(), "Pause", MakeGuid("Pau0"), 3, 0, 1, 0, 0, 0, {-2, -4}, 1},
    };
    for (const Case& c : cases) {
        const PlugInDescRunTime* d = c.desc;
        EXPECT_STREQ(d->name, c.name);
        EXPECT_EQ(d->guid, c.guid) << c.name;
        EXPECT_EQ(d->plugInType, c.type) << c.name;
        EXPECT_EQ(d->numConstructorParameters, c.constructorParams) << c.name;
        EXPECT_EQ(d->numAttributes, c.attributes) << c.name;
        EXPECT_EQ(d->numEvents, c.events) << c.name;
        EXPECT_EQ(d->isVariableInputChannels, c.varIn) << c.name;
        EXPECT_EQ(d->isVariableOutputChannels, c.varOut) << c.name;
        EXPECT_EQ(d->pChannelMaps[0].input, c.firstMap.input) << c.name;
        EXPECT_EQ(d->pChannelMaps[0].output, c.firstMap.output) << c.name;
        // A map has no stored length; it ends at the pair {-1, -1}. ReverbIR1 has five pairs, so
        // its mark sits at index 5. Adding a pair means moving the mark and raising the count
        // here.
        EXPECT_EQ(d->pChannelMaps[c.maps].input, -1) << c.name;
        EXPECT_EQ(d->pChannelMaps[c.maps].output, -1) << c.name;
    }
    // An empty table is a null pointer, not an array of no entries: Rechannel has no parameters of
    // any kind and Gain has no events. Code walking these tables must go by the counts.
    EXPECT_EQ(RechannelCatalogue::GetPlugInDescRunTime()->pParameterDescRunTime, nullptr);
    EXPECT_EQ(GainCatalogue::GetPlugInDescRunTime()->pEventDescRunTime, nullptr);
}

TEST_F(PlugInCatalogueTest, RegisteredDefaultsTakeTheirTaggedForms)
{
    PlugInRegistry* registry = system->GetPlugInRegistry();
    ASSERT_NE(registry, nullptr);
    // Registration comes first because it is what turns the plain numbers of the tables into
    // tagged values; the reads below expect the tagged form.
    registry->RegisterPlugInRunTime(GainCatalogue::GetPlugInDescRunTime());
    registry->RegisterPlugInRunTime(GenericPlayerCatalogue::GetPlugInDescRunTime());

    Param gain[1];
    PlugIn::DefaultAttributes(GainCatalogue::GetPlugInDescRunTime(), gain);
    EXPECT_EQ(gain[GainCatalogue::ATTRIBUTE_SETGAIN].mSafeFloat.paramType, uint32_t(Param::TAG_FLOAT));
    EXPECT_EQ(gain[GainCatalogue::ATTRIBUTE_SETGAIN].mSafeFloat.value, 1.0f);

    const PlugInDescRunTime* player = GenericPlayerCatalogue::GetPlugInDescRunTime();
    // The start is an index into the one parameter table of the plug-in. GenericPlayer has 1
    // constructor parameter and 3 attributes, so 13 leaves 9 parameters for the events numbered
    // below this one.
    EXPECT_EQ(EventParamsStart(player, GenericPlayerCatalogue::EVENT_GETREQUESTBUFFERED), 13u);
    // InitEventParams fills the caller's array and is given no length, so the array must have room
    // for all parameters of the event.
    Param play[7];
    InitEventParams(system, player, GenericPlayerCatalogue::EVENT_PLAY, play);
    // The start time is a 64-bit value and is read as a plain double, without a tag, unlike its
    // neighbours.
    EXPECT_EQ(play[GenericPlayerCatalogue::PLAYPARAM_STARTTIME].mDouble, 0.0);
    EXPECT_EQ(play[GenericPlayerCatalogue::PLAYPARAM_RAMDATA].mSafePointer.paramType, uint32_t(Param::TAG_POINTER));
    EXPECT_EQ(play[GenericPlayerCatalogue::PLAYPARAM_RAMDATA].mSafePointer.value, nullptr);
    // Enumerations travel as floats, hence the cast of the constant.
    EXPECT_EQ(play[GenericPlayerCatalogue::PLAYPARAM_EXPELMODE].mSafeFloat.value,
              float(GenericPlayerCatalogue::EXPELMODE_LIVE));
    Param buffered[3];
    InitEventParams(system, player, GenericPlayerCatalogue::EVENT_GETREQUESTBUFFERED, buffered);
    EXPECT_EQ(buffered[GenericPlayerCatalogue::GETREQUESTBUFFEREDPARAM_ISFULLYBUFFERED].mSafeFloat.value,
              float(GenericPlayerCatalogue::BOOLEAN_FALSE));
}

TEST_F(PlugInCatalogueTest, ToolSideRecordsNameParametersEventsAndEnumerations)
{
    system->GetPlugInRegistry()->RegisterAllPlugIns();
    // The GUID must lead to the descriptor that can build a plug-in, which is why GetSize is
    // checked as well.
    EXPECT_EQ(system->GetPlugInRegistry()->GetPlugInHandle(MakeGuid("MCh0")), MapChannels::GetPlugInDescRunTime());
    EXPECT_NE(MapChannels::GetPlugInDescRunTime()->GetSize, nullptr);

    const PlugInDescRunTime* compressor = Compressor1Catalogue::GetPlugInDescRunTime();
    // The result is not used; the checks below reach the names through the tool-side pointers held
    // in the run-time tables.
    Compressor1Catalogue::GetPlugInDescToolSide();
    // An attribute number can index the parameter table directly only if no constructor parameters
    // come before the attributes. For a plug-in that has some, their count must be added.
    const ParameterDescRunTime& mode = compressor->pParameterDescRunTime[Compressor1Catalogue::ATTRIBUTE_SETCHANNELMODE];
    EXPECT_STREQ(PlugInRegistry::GetParameterNameSaf(&mode), "Channel mode");
    EXPECT_EQ(mode.pParameterDescToolSide->pEnumDesc, &Compressor1Catalogue::sChannelModeEnumDesc);
    // Member 1 is looked up by its position in the enumeration, so reordering the members would
    // change the names shown for stored values.
    EXPECT_STREQ(PlugInRegistry::GetEnumMemberNameSaf(&Compressor1Catalogue::sChannelModeEnumDesc, 1), "Grouped");
    Param attributes[Compressor1Catalogue::NUM_ATTRIBUTES];
    PlugIn::DefaultAttributes(compressor, attributes);
    EXPECT_EQ(attributes[Compressor1Catalogue::ATTRIBUTE_SETCHANNELMODE].mSafeFloat.value,
              float(Compressor1Catalogue::CHANNELMODE_GROUPED));

    const PlugInDescRunTime* reverb = ReverbIR1Catalogue::GetPlugInDescRunTime();
    ReverbIR1Catalogue::GetPlugInDescToolSide();
    Param stop[1];
    // The default is the constant for all reverbs, -1, which cannot be mistaken for a reverb
    // counted from 0. The two checks tie the table's number to the constant, so one cannot change
    // without the other.
    InitEventParams(system, reverb, ReverbIR1Catalogue::EVENT_STOPREVERB1, stop);
    EXPECT_EQ(stop[ReverbIR1Catalogue::STOPREVERB1PARAM_REVERBNUMBER].mSafeFloat.value, -1.0f);
    EXPECT_EQ(ReverbIR1Catalogue::STOPREVERB1NUMBER_ALLREVERBS, -1);
    EXPECT_STREQ(reverb->pEventDescRunTime[ReverbIR1Catalogue::EVENT_STOPREVERB1].pEventDescToolSide->pNameSaf, "Stop Reverb");
    // An event may have no list of parameter names at all, so a tool must test this pointer before
    // walking it.
    EXPECT_EQ(reverb->pEventDescRunTime[ReverbIR1Catalogue::EVENT_STOPREVERB].pEventDescToolSide->pEventParametersNameCppEnum,
              nullptr);
    // Index 63 is the last of the 64 constructor parameters; a table that is one short or shifted
    // shows up here.
    EXPECT_STREQ(MapChannels::sParameterDescToolSide[63].pNameCpp, "CONSTRUCTORPARAM_OUTPUTCHANNEL63");
    Param map[MapChannels::NUM_CONSTRUCTORPARAMS];
    InitConstructorParams(system, MapChannels::GetPlugInDescRunTime(), map);
    // The default for output channel 63 is 63, its own number, and as the last entry it also shows
    // that the whole array was filled.
    EXPECT_EQ(map[MapChannels::CONSTRUCTORPARAM_OUTPUTCHANNEL63].mSafeFloat.value, 63.0f);
}

}  // namespace

// Tag-reference resolvers of event-sequence records: the words of engines,
// systems, states, actions, event lists and filters that become pointers.
#include "events/EventSeqResolvers.h"

#include "core/Korb.hpp"
#include "events/EventRegistry.h"
#include "events/EventSeqData.h"
#include "events/EventSysData.h"
#include "events/generated/QueryDefs.h"

namespace EventSys {
namespace Data {

namespace {

// Turns the reference words inside loaded records into pointers, with one function per record
// type. AddEventSequenceResolvers installs these functions by record tag; each is given a record
// and its group, works out from the record's own counts where the references lie, and hands those
// words to TagReference. The counts are used as they stand, so an image has to be checked before
// this runs.
uint32_t* Words(Pipe::Data* data) { return const_cast<uint32_t*>(static_cast<const uint32_t*>(data->GetDataConst())); }

void ResolveWords(uint32_t* words, uint32_t count, const Pipe::Group* group)
{
    for (uint32_t i = 0; i < count; ++i)
        TagReference(&words[i], group);
}

void ResolveEngine(Pipe::Data* data, const Pipe::Group* group)
{
    uint32_t* w = Words(data);
    const uint32_t n = w[1];
    TagReference(&w[0], group);
    // With n = 2 the payload is name, count, version, two ids and two references: w[5] and w[6]
    // are resolved, while the ids in w[3] and w[4] must stay as they are.
    ResolveWords(w + 3 + n, n, group);
}

void ResolveSystem(Pipe::Data* data, const Pipe::Group* group)
{
    uint32_t* w = Words(data);
    // w[0] and w[1] are state ids, which stay hashes; only the state references behind the id list
    // are resolved.
    ResolveWords(w + 3 + w[2], w[2], group);
}

void ResolveState(Pipe::Data* data, const Pipe::Group* group)
{
    uint32_t* w = Words(data);
    const uint32_t k = w[0];
    TagReference(&w[1], group);
    TagReference(&w[2], group);
    uint32_t* responses = w + 4 + k;
    // Each response is an end state followed by an action, so every second word is a reference.
    // With k = 3 the responses start at w[7], and w[8], w[10] and w[12] are resolved.
    for (uint32_t i = 0; i < k; ++i)
        TagReference(&responses[2 * i + 1], group);
}

void ResolveAction(Pipe::Data* data, const Pipe::Group* group)
{
    uint32_t* w = Words(data);
    // There is one list per tag and one per time, so the sum is both the words to skip and the
    // references to resolve.
    const uint32_t lists = w[1] + w[2];
    ResolveWords(w + 4 + lists, lists, group);
}

void ResolveEventList(Pipe::Data* data, const Pipe::Group* group)
{
    EventList* list = static_cast<EventList*>(const_cast<void*>(data->GetDataConst()));
    for (unsigned int i = 0; i < list->fNumEvents; ++i) {
        const EventData& entry = list->Entries()[i];
        const EventDef* def = Registry::LookupEvent(Hash32(entry.fEventID));
        bAssertMsg(def != 0, "EventListResolver: Received event (%d) with no definition", int(entry.fEventID));
        if ((def->Properties & kEventProp_TextFields) == 0)
            continue;
        bAssertMsg(def->StaticFields != 0, "EventListResolver: Received tagged event (%s) with no static fields",
                   def->Name);
        // The data offset counts from the entry itself, and the static fields start 4 bytes after
        // that place.
        unsigned char* fields = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(&entry)) +
                                entry.fDataOffset + 4;
        for (unsigned int f = 0; f < def->StaticFieldsCount; ++f) {
            const FieldDef& field = def->StaticFields[f];
            if ((field.Properties & 0x2) != 0)
                TagReference(reinterpret_cast<uint32_t*>(fields), group);
            // Taken for every field, resolved or not, to keep `fields` in step with the
            // definition.
            fields += field.Size;
        }
    }
}

void ResolveFilter(Pipe::Data* data, const Pipe::Group* group)
{
    const StimulusFilter* filter = static_cast<const StimulusFilter*>(data->GetDataConst());
    for (uint32_t i = 0; i < filter->mNumQueries; ++i) {
        const QueryDesc& desc = filter->Queries()[i];
        // A zero name stands for the stimulus itself, so there is no query whose data could be
        // resolved.
        if (desc.mQueryName.Value != 0)
            Query::ResolveStaticData(const_cast<void*>(filter->StaticData(desc)), group);
    }
}

}  // namespace

void AddEventSequenceResolvers()
{
    AddDataTagResolver(Pipe::MakeTag('e', 'E', ' ', ' '), ResolveEngine);
    AddDataTagResolver(Pipe::MakeTag('e', 'S', ' ', ' '), ResolveSystem);
    AddDataTagResolver(Pipe::MakeTag('e', 'T', ' ', ' '), ResolveState);
    AddDataTagResolver(Pipe::MakeTag('e', 'A', ' ', ' '), ResolveAction);
    AddDataTagResolver(Pipe::MakeTag('s', 'f', ' ', ' '), ResolveFilter);
    AddDataTagResolver(Pipe::MakeTag('e', 'l', ' ', ' '), ResolveEventList);
}

}  // namespace Data
}  // namespace EventSys

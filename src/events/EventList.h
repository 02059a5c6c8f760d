// The event-list record of event-sequence data: a count, the list's id, then
// one entry per event pointing at its static data.
#pragma once

namespace EventSys {
namespace Data {

struct EventData {
    unsigned int fEventID;
    unsigned int fEventSize;   // size of the static data
    unsigned int fDataOffset;  // byte offset of the static data from this entry
    unsigned int fPad;
};
static_assert(sizeof(EventData) == 16);

struct EventList {
    unsigned int fNumEvents;
    unsigned int fNameHash;
    unsigned int fPad[2];

    const EventData* Entries() const { return reinterpret_cast<const EventData*>(this + 1); }
};
static_assert(sizeof(EventList) == 16);

}  // namespace Data
}  // namespace EventSys

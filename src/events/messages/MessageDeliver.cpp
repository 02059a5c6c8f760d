// Deliver of each message with static data: builds the message from its data-authored fields and sends or enqueues it.
#include "core/Korb.hpp"
#include "events/messages/MessageRegistry.h"
#include "events/messages/Messages.h"

namespace Dudaza {
namespace {

// Each message's static data: kind and port, then its fields as in the message.
#define DUDAZA_STATIC(C, fields)                                               \
    struct C##_StaticData {                                                    \
        EventSys::Hash32 fMessageKind;                                         \
        EventSys::Hash32 fMessagePort;                                         \
        fields                                                                 \
    };                                                                         \
    static_assert(sizeof(C##_StaticData) == sizeof(C) - 8, "static data of " #C " mirrors its fields");
// Uses the same type lookup as the message class, so each field has the same size and alignment in
// both structs.
#define DUDAZA_F(t, n) DUDAZA_TYPE(t) n;
// The row's d token, DATA or NODATA, is pasted to pick one of these two, so a NODATA row gets
// neither a static-data struct nor a Deliver.
#define DUDAZA_IF_DATA(...) __VA_ARGS__
#define DUDAZA_IF_NODATA(...)

// Fields start at offset 8 here and at 16 in the message, which is the 8 subtracted in the size
// check. With no fields the check reads 16 - 8 = 8, just the kind and port.
#define DUDAZA_MESSAGE0(C, k, d) DUDAZA_IF_##d(DUDAZA_STATIC(C, ))
#define DUDAZA_MESSAGE1(C, k, d, t1, n1) DUDAZA_IF_##d(DUDAZA_STATIC(C, DUDAZA_F(t1, n1)))
#define DUDAZA_MESSAGE2(C, k, d, t1, n1, t2, n2) DUDAZA_IF_##d(DUDAZA_STATIC(C, DUDAZA_F(t1, n1) DUDAZA_F(t2, n2)))
#define DUDAZA_MESSAGE3(C, k, d, t1, n1, t2, n2, t3, n3) \
    DUDAZA_IF_##d(DUDAZA_STATIC(C, DUDAZA_F(t1, n1) DUDAZA_F(t2, n2) DUDAZA_F(t3, n3)))
// Both starting offsets are multiples of 8, so padding falls alike: a bool followed by an unsigned
// int sits at 8 and 12 here, and at 16 and 20 in the message.
#define DUDAZA_MESSAGE4(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4) \
    DUDAZA_IF_##d(DUDAZA_STATIC(C, DUDAZA_F(t1, n1) DUDAZA_F(t2, n2) DUDAZA_F(t3, n3) DUDAZA_F(t4, n4)))
#define DUDAZA_MESSAGE5(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4, t5, n5) \
    DUDAZA_IF_##d(DUDAZA_STATIC(C, DUDAZA_F(t1, n1) DUDAZA_F(t2, n2) DUDAZA_F(t3, n3) DUDAZA_F(t4, n4) DUDAZA_F(t5, n5)))
#include "events/messages/MessageTable.def"
#include "events/messages/MessageTableEnd.h"

// The data-authored layout the catalogue gives: a bool at 8, three unsigned ints at 12, 16 and 20.
static_assert(sizeof(MControlPathfinder_StaticData) == 24);

template <typename M>
void Post(M& message, const StaticData* staticData, bool queued)
{
    // The port is taken from the static data in both branches, since the message's constructor
    // leaves its own port at 0. The message is a local of the calling Deliver and ends when that
    // returns.
    if (queued) {
        message.Enqueue(staticData->fMessagePort, 0);
    } else {
        message.Send(staticData->fMessagePort);
    }
}

}  // namespace
}  // namespace Dudaza

// The kind check names the kind literally, as the table writes it.
#define DUDAZA_DELIVER(C, k, args)                                                        \
    void C::Deliver(const Dudaza::StaticData* staticData, bool queued)                    \
    {                                                                                     \
        bAssert((staticData->fMessageKind.Value==k));                                     \
        [[maybe_unused]] const auto* data = reinterpret_cast<const Dudaza::C##_StaticData*>(staticData); \
        C message args;                                                                   \
        Dudaza::Post(message, staticData, queued);                                        \
    }
// The table is expanded a second time, now into the Deliver bodies, outside the namespace because
// the message classes are global. With no fields `args` is empty and the line reads `C message ;`,
// which builds an object; empty parentheses would declare a function instead.
#define DUDAZA_MESSAGE0(C, k, d) DUDAZA_IF_##d(DUDAZA_DELIVER(C, k, ))
#define DUDAZA_MESSAGE1(C, k, d, t1, n1) DUDAZA_IF_##d(DUDAZA_DELIVER(C, k, (data->n1)))
// The fields are read by name and passed in table order, which is also the order of the
// constructor's parameters. `data` views the same bytes as the StaticData pointer, whose two
// members lead each static-data struct; the kind is asserted first because nothing else in the
// bytes tells which struct they hold.
#define DUDAZA_MESSAGE2(C, k, d, t1, n1, t2, n2) DUDAZA_IF_##d(DUDAZA_DELIVER(C, k, (data->n1, data->n2)))
#define DUDAZA_MESSAGE3(C, k, d, t1, n1, t2, n2, t3, n3) \
    DUDAZA_IF_##d(DUDAZA_DELIVER(C, k, (data->n1, data->n2, data->n3)))
#define DUDAZA_MESSAGE4(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4) \
    DUDAZA_IF_##d(DUDAZA_DELIVER(C, k, (data->n1, data->n2, data->n3, data->n4)))
// A row with more fields would need a further macro in both expansions of this file.
#define DUDAZA_MESSAGE5(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4, t5, n5) \
    DUDAZA_IF_##d(DUDAZA_DELIVER(C, k, (data->n1, data->n2, data->n3, data->n4, data->n5)))
#include "events/messages/MessageTable.def"
#include "events/messages/MessageTableEnd.h"
#undef DUDAZA_DELIVER
#undef DUDAZA_STATIC
#undef DUDAZA_F
#undef DUDAZA_IF_DATA
#undef DUDAZA_IF_NODATA

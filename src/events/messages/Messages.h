// The generated message classes: one plain record per line of the message catalogue.
#pragma once

#include "events/Dudaza.h"
#include "events/messages/MessageTypes.h"

namespace Dudaza {
// Expands each row of the message catalogue into a struct derived from Dudaza::Message, with a
// kind constant, one constructor and one public member per field. The row's data mark decides
// whether the struct also declares Deliver, whose body comes from a separate expansion of the same
// table. This forward declaration is enough for its pointer parameter. The helper and row macros
// are undefined at the end, so another file can define its own and include the table again.
struct StaticData;
}

// Each class: base message, then its fields in table order; its constructor
// takes the fields in that order and sets the kind, port 0, the class size and
// id 0. Classes with static data build and send themselves from it (Deliver).
#define DUDAZA_DELIVER_DATA static void Deliver(const Dudaza::StaticData* staticData, bool queued);
#define DUDAZA_DELIVER_NODATA
// Opens the struct and leaves it open; each row macro below adds the constructor and fields and
// writes the closing brace. The data token is pasted to pick the Deliver declaration or nothing.
#define DUDAZA_HEAD(C, kind, data)                 \
    struct C : public Dudaza::Message {           \
        static constexpr unsigned int kKind = kind; \
        DUDAZA_DELIVER_##data
// Hands the base the size of the whole derived struct, which the base cannot work out for itself.
#define DUDAZA_BASE(C) Dudaza::Message(EventSys::Hash32(kKind), sizeof(C))
// The order of these members fixes the layout that the static data mirrors, so fields may not be
// reordered in the class alone.
#define DUDAZA_F(t, n) DUDAZA_TYPE(t) n;

#define DUDAZA_MESSAGE0(C, k, d) \
    DUDAZA_HEAD(C, k, d)         \
    C() : DUDAZA_BASE(C) {}      \
    };
// Being explicit, the constructor keeps a lone value from turning into a message by implicit
// conversion. In n1(n1) the outer name is the member and the inner one the parameter.
#define DUDAZA_MESSAGE1(C, k, d, t1, n1)                            \
    DUDAZA_HEAD(C, k, d)                                            \
    explicit C(DUDAZA_TYPE(t1) n1) : DUDAZA_BASE(C), n1(n1) {}      \
    DUDAZA_F(t1, n1)                                                \
    };
// A row with the fields bool, a and uint, b gives C(bool a, unsigned int b), with the members at
// offsets 16 and 20 after the 16-byte base.
#define DUDAZA_MESSAGE2(C, k, d, t1, n1, t2, n2)                                      \
    DUDAZA_HEAD(C, k, d)                                                              \
    C(DUDAZA_TYPE(t1) n1, DUDAZA_TYPE(t2) n2) : DUDAZA_BASE(C), n1(n1), n2(n2) {}     \
    DUDAZA_F(t1, n1) DUDAZA_F(t2, n2)                                                 \
    };
#define DUDAZA_MESSAGE3(C, k, d, t1, n1, t2, n2, t3, n3)                                      \
    DUDAZA_HEAD(C, k, d)                                                                      \
    C(DUDAZA_TYPE(t1) n1, DUDAZA_TYPE(t2) n2, DUDAZA_TYPE(t3) n3)                             \
        : DUDAZA_BASE(C), n1(n1), n2(n2), n3(n3) {}                                           \
    DUDAZA_F(t1, n1) DUDAZA_F(t2, n2) DUDAZA_F(t3, n3)                                        \
    };
#define DUDAZA_MESSAGE4(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4)                              \
    DUDAZA_HEAD(C, k, d)                                                                      \
    C(DUDAZA_TYPE(t1) n1, DUDAZA_TYPE(t2) n2, DUDAZA_TYPE(t3) n3, DUDAZA_TYPE(t4) n4)         \
        : DUDAZA_BASE(C), n1(n1), n2(n2), n3(n3), n4(n4) {}                                   \
    DUDAZA_F(t1, n1) DUDAZA_F(t2, n2) DUDAZA_F(t3, n3) DUDAZA_F(t4, n4)                       \
    };
// The longest row form. A sixth field needs a new macro here and in the other files that expand
// the table, and its #undef in MessageTableEnd.h.
#define DUDAZA_MESSAGE5(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4, t5, n5)                              \
    DUDAZA_HEAD(C, k, d)                                                                              \
    C(DUDAZA_TYPE(t1) n1, DUDAZA_TYPE(t2) n2, DUDAZA_TYPE(t3) n3, DUDAZA_TYPE(t4) n4,                 \
      DUDAZA_TYPE(t5) n5)                                                                             \
        : DUDAZA_BASE(C), n1(n1), n2(n2), n3(n3), n4(n4), n5(n5) {}                                   \
    DUDAZA_F(t1, n1) DUDAZA_F(t2, n2) DUDAZA_F(t3, n3) DUDAZA_F(t4, n4) DUDAZA_F(t5, n5)              \
    };

#include "events/messages/MessageTable.def"
#include "events/messages/MessageTableEnd.h"
#undef DUDAZA_F
#undef DUDAZA_BASE
#undef DUDAZA_HEAD
#undef DUDAZA_DELIVER_DATA
#undef DUDAZA_DELIVER_NODATA

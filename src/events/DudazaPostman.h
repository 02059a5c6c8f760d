// The event that carries an enqueued message until its queue runs, then sends it.
#pragma once

#include "events/Dudaza.h"
#include "events/EventSys.h"

namespace Dudaza {

// Holds a private copy of the message (and of the texts it points at)
// embedded behind it in the queue; sends the copy when the queue runs it.
class EPostman : public EventSys::Event {
public:
    EPostman(const Message& message, int queue);
    ~EPostman() override;
    const char* GetEventName() const override;

    Message* mMessage;
};

}  // namespace Dudaza

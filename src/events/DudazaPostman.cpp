// The queued-message event: embeds the message and its texts, sends the copy when run.
#include "events/DudazaPostman.h"

#include "core/Korb.hpp"
#include "events/messages/MessageRegistry.h"

namespace Dudaza {

namespace {

// The definition of a message, when the catalogue has one.
const Registry::MessageDef* DefinitionOf(const Message& message)
{
    return message.mKind.Value ? Registry::LookupMessage(message.mKind) : nullptr;
}

}  // namespace

EPostman::EPostman(const Message& message, int queue)
    : EventSys::Event(EventSys::EventRoundSize(sizeof(EPostman))), mMessage(nullptr)
{
    mMessage = static_cast<Message*>(EmbedField(queue, &message, message.mSize));
    // The sender's texts may not outlive it: each text field of the copy is
    // pointed at its own copy in the queue.
    const Registry::MessageDef* def = DefinitionOf(message);
    if (!def) return;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(mMessage);
    Registry::ForEachFieldOffset(*def, [&](const Registry::FieldDef& field, unsigned int offset) {
        if (field.Type != Registry::kFieldType_Text) return;
        const char* text;
        std::memcpy(&text, bytes + offset, sizeof(text));
        if (!text) return;
        const char* copy = static_cast<const char*>(EmbedField(queue, text, bStrLen(text) + 1));
        std::memcpy(bytes + offset, &copy, sizeof(copy));
    });
}

EPostman::~EPostman()
{
    if (mMessage) mMessage->Send(mMessage->mPort);
}

const char* EPostman::GetEventName() const
{
    const Registry::MessageDef* def = mMessage ? DefinitionOf(*mMessage) : nullptr;
    return def ? def->Name : "Hemes::EPostman";
}

}  // namespace Dudaza

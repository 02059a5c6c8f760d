// The decoder registry and the game's list of codecs.
#include "audio/codec/DecoderRegistry.h"

#include "audio/codec/DecoderList.h"
#include "audio/core/GuidList.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Creates the registry in the System's memory, fills it with the game's codec descriptors and
// finds them by GUID. Descriptors are linked through their own list nodes, not copied, so each
// must stay alive while it is listed. A GUID can be found only after its descriptor has been
// registered.
DecoderRegistry* DecoderRegistry::CreateInstance(System* system)
{
    DecoderRegistry* registry = nullptr;
    system->New2(&registry, nullptr, 0, 16, system->mpAllocator, 0);
    if (!registry) return nullptr;
    registry->mpSystem = system;
    return registry;
}

DecoderDesc* DecoderRegistry::RegisterDecoder(DecoderDesc* desc)
{
    // The first descriptor with a GUID wins, so callers should use the returned one. This also
    // keeps a repeated RegisterAllDecoders from linking the same node twice.
    if (DecoderDesc* known = GetDecoderHandle(desc->guid)) return known;
    mDecoderDescList.Push(&desc->listNode);
    return desc;
}

void DecoderRegistry::RegisterAllDecoders()
{
    RegisterDecoder(QxLayer31Dec::GetDecoderDesc());
    RegisterDecoder(QxLayer32PcmDec::GetDecoderDesc());
    RegisterDecoder(QxLayer32SpikeDec::GetDecoderDesc());
    RegisterDecoder(Layer3Dec::GetDecoderDesc());
    RegisterDecoder(Pcm16BigDec::GetDecoderDesc());
    RegisterDecoder(Pcm16LittleDec::GetDecoderDesc());
    RegisterDecoder(Pcm24BigDec::GetDecoderDesc());
    RegisterDecoder(Pcm24LittleDec::GetDecoderDesc());
    RegisterDecoder(Pcm8SignedDec::GetDecoderDesc());
    RegisterDecoder(Pcm8UnsignedDec::GetDecoderDesc());
    RegisterDecoder(Xas1Dec::GetDecoderDesc());
    RegisterDecoder(PcmFloatNativeDec::GetDecoderDesc());
    RegisterDecoder(QxSpeexDec::GetDecoderDesc());
}

DecoderDesc* DecoderRegistry::GetDecoderHandle(uint32_t guid) const
{
    return FindListedGuid<DecoderDesc>(mDecoderDescList, guid);
}

}}}  // namespace qv::audio::core

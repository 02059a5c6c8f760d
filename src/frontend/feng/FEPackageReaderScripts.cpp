// The package reader's scripts, responses and message target lists, and the
// engine's package loading.
#include "frontend/feng/FEPackageReader.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/feng/FEngine.h"

namespace {
// Fills a key's time and value words from the file.
void FEReadKey(FEKeyNode* key, const unsigned char* at, unsigned long valueBytes)
{
    // A key in the file is one time word followed by its value words, so a 12-byte value takes 16
    // bytes and its words lie at offsets 4, 8 and 12.
    key->tTime = static_cast<long>(FEngGetu32(at));
    // Val is cleared first because a narrow type fills only its leading words; the remaining ones
    // stay zero.
    key->Val = {};
    for (unsigned long i = 0; i < valueBytes / 4; ++i) key->Val.Data[i] = FEngGetu32(at + 4 + 4 * i);
}

// The range tests come before the table lookups they protect: paramType is checked before it
// indexes FEKeyTypeSize, and interp before it indexes FEKeyInterpValid. The bytes come straight
// from the file, so the order of the operands matters.
bool FETrackTypesValid(unsigned long paramType, unsigned long paramSize, unsigned long interp)
{
    return paramType < PT_ParamTypeCount && paramSize == FEKeyTypeSize[paramType] && interp < FEInterp_TypeCount &&
           FEKeyInterpValid[paramType][interp] != 0;
}
}  // namespace

// Offsets count 4-byte words while DataSize counts bytes. A 12-byte field at word 10 needs 10 * 4
// + 12 = 52 bytes of data. The 0xFF limit is tested first, which also keeps the multiplication
// from wrapping.
bool FEPackageReader::TrackFits(unsigned long offsetWords, unsigned long size) const
{
    return offsetWords <= 0xFF && offsetWords * 4 + size <= pObj->DataSize;
}

// Reads one script chunk as a stream in which order matters: a name or header makes the script,
// and track, event and chain tags then act on it. On a reference object, a PatchScript tag instead
// points script at one the object already has, and later tags change that one in place. pTrack,
// TrackIndex and TrackOffset carry the current track from tag to tag and start afresh with each
// chunk.
bool FEPackageReader::ReadScriptTags(const FEChunk& chunk)
{
    FEScript* script = nullptr;
    // Tells who owns script: true while this function must delete it or hand it over, false when
    // it belongs to pObj.
    bool created = false;
    pTrack = nullptr;
    TrackIndex = -1;
    TrackOffset = 0;
    // A script made here and not yet handed to the object is deleted on failure.
    auto fail = [&](bool ok) {
        if (!ok && created) delete script;
        return ok;
    };
    FETagWalker walker(chunk.pData, chunk.Size);
    FETag tag;
    for (int r; (r = walker.Next(tag)) != 0;) {
        if (r < 0) return fail(Fail("a tag runs past its script"));
        bool ok = true;
        switch (tag.ID) {
        case FETagIds::ScriptName: {
            const char* name = FEBoundedText(tag.pData, tag.Size);
            // A name is accepted only before any script exists, so it has to precede the header.
            if (script != nullptr) { ok = Fail("two scripts in one chunk"); break; }
            if (name == nullptr) { ok = Fail("a script name is not terminated"); break; }
            script = new FEScript;
            created = true;
            if (bLoadScriptNames) script->SetName(name);
            break;
        }
        case FETagIds::ScriptHeader: {
            if (tag.Size < FEScriptHeaderSize) { ok = Fail("a script header is cut short"); break; }
            // A script reached through a patch tag already has its tracks, and a header would
            // discard them in SetTrackCount.
            if (script != nullptr && !created) { ok = Fail("a header for a library object's script"); break; }
            const long tracks = static_cast<long>(FETagWord(tag, 3));
            // Each track takes an "FI" tag of the chunk.
            if (tracks < 0 || static_cast<unsigned long>(tracks) > chunk.Size / (4 + FETrackInfoSize)) {
                ok = Fail("a script of %ld tracks", tracks);
                break;
            }
            if (script == nullptr) {
                script = new FEScript;
                created = true;
            }
            // Replaces the id that SetName derived from the name. It is also the only source of
            // the id when names are not loaded.
            script->ID = FETagWord(tag, 0);
            script->Length = static_cast<long>(FETagWord(tag, 1));
            script->Flags = FETagWord(tag, 2);
            script->SetTrackCount(tracks);
            // SetTrackCount has just freed the previous tracks, so the cursor must not keep
            // pointing at one of them.
            pTrack = nullptr;
            TrackIndex = -1;
            TrackOffset = 0;
            break;
        }
        case FETagIds::ScriptChain:
            if (script == nullptr || tag.Size < 4) { ok = Fail("a chain without its script"); break; }
            // The word from the file is kept in the pointer field unchanged; no script is looked
            // up here, so it is not an address to follow at this point.
            script->pChainTo = reinterpret_cast<FEScript*>(FETagWord(tag, 0));
            break;
        case FETagIds::TrackInfo:
        case FETagIds::TrackOffset:
        case FETagIds::TrackKeys:
            ok = script != nullptr ? ReadTrackTags(tag, script) : Fail("a track without its script");
            break;
        case FETagIds::ScriptEvents: {
            if (script == nullptr) { ok = Fail("events without their script"); break; }
            if (tag.Size == 0 || tag.Size % sizeof(FEEvent) != 0) { ok = Fail("events of %u bytes", tag.Size); break; }
            // Three words make one event. With 4-byte words, a 24-byte tag gives two events, taken
            // from words 0 to 2 and 3 to 5.
            const long n = tag.Size / static_cast<long>(sizeof(FEEvent));
            script->Events.SetCount(n);
            for (long i = 0; i < n; ++i)
                script->Events.pEvent[i] = {FETagWord(tag, 3 * i), FETagWord(tag, 3 * i + 1), FETagWord(tag, 3 * i + 2)};
            break;
        }
        case FETagIds::PatchScript:
        case FETagIds::PatchLength:
        case FETagIds::PatchFlags:
        case FETagIds::PatchTrack:
        case FETagIds::PatchInterp:
        case FETagIds::PatchAction:
        case FETagIds::PatchBaseKey:
            if (!bIsReference) {
                ok = Fail("a script patch on an object that is no reference");
                break;
            }
            if (created && tag.ID == FETagIds::PatchScript) {
                // A script made here is dropped for the library object's own.
                delete script;
                // Cleared so that script never refers to the deleted one; ReadScriptPatchTag then
                // sets it by lookup and resets pTrack, which may have pointed into the deleted
                // tracks.
                script = nullptr;
                created = false;
            }
            ok = ReadScriptPatchTag(tag, script);
            break;
        // Tags with other ids are skipped without failing the load.
        default: break;
        }
        if (!ok) return fail(false);
    }
    if (created) {
        if (bIsReference) {
            // A reference object keeps the library object's scripts only.
            delete script;
        } else {
            // Ownership passes to the object here, after every tag has been read, so a failed
            // chunk never leaves a half-read script in the list.
            pObj->Scripts.AddTail(script);
            if (script->ID == FEScriptInitID) pObj->pCurrentScript = script;
        }
    }
    return true;
}

// Handles the three track tags. TrackInfo moves on to the next track of the array; the offset and
// key tags then act on that track, or on the one a patch selected, through pTrack.
bool FEPackageReader::ReadTrackTags(const FETag& tag, FEScript* script)
{
    switch (tag.ID) {
    case FETagIds::TrackInfo: {
        if (tag.Size < FETrackInfoSize) return Fail("a track header is cut short");
        // TrackIndex starts at -1, so the first header is tested as track 0. With a TrackCount of
        // 2, a third header gives 2 >= 2 and fails before the array is indexed.
        if (static_cast<unsigned long>(TrackIndex + 1) >= script->TrackCount)
            return Fail("script 0x%08lX has more tracks than its header", script->ID);
        const unsigned char paramType = tag.pData[0], paramSize = tag.pData[1], interp = tag.pData[2];
        if (!FETrackTypesValid(paramType, paramSize, interp))
            return Fail("a track of parameter type %u, size %u, interpolation %u", paramType, paramSize, interp);
        if (!TrackFits(TrackOffset, paramSize)) return Fail("a track at word %lu lies outside its object's data", TrackOffset);
        pTrack = &script->pTracks[++TrackIndex];
        pTrack->ParamType = paramType;
        pTrack->ParamSize = paramSize;
        pTrack->InterpType = interp;
        pTrack->InterpAction = tag.pData[3];
        // Track lengths are kept to 24 bits, as in FEScript::SetLength.
        pTrack->Length = FEngGetu32(tag.pData + 4) & 0xFFFFFF;
        // Without an offset tag, a track sits directly behind the ones before it: sizes of 12, 16
        // and 4 bytes give word offsets 0, 3 and 7.
        pTrack->LongOffset = TrackOffset;
        TrackOffset += paramSize / 4;
        return true;
    }
    case FETagIds::TrackOffset: {
        if (pTrack == nullptr || tag.Size < 2) return Fail("a track offset without its track");
        const unsigned long offset = FEngGetu16(tag.pData) & 0xFF;
        if (!TrackFits(offset, pTrack->ParamSize)) return Fail("a track at word %lu lies outside its object's data", offset);
        // Only this track moves. The running TrackOffset stays as it was, so the next track's
        // default place still depends on the sizes alone.
        pTrack->LongOffset = offset;
        return true;
    }
    default: {
        // The first key of the tag becomes the base key and the rest are appended as delta keys in
        // file order. With 12-byte values a key takes 16 bytes, so a 48-byte tag gives one base
        // key and two delta keys. An empty tag changes no key.
        if (pTrack == nullptr) return Fail("keys without their track");
        const unsigned long keySize = pTrack->ParamSize + 4u;
        if ((keySize & 0x03) != 0 || tag.Size % keySize != 0) return Fail("keys of %u bytes for keys of %lu", tag.Size, keySize);
        // A track copied by reference uses its source's delta keys. The link is dropped before
        // anything is appended, so that the new keys do not end up in the source's list.
        if (pTrack->DeltaKeys.GetRefSource() != nullptr) pTrack->DeltaKeys.ReferenceList(nullptr);
        for (unsigned long at = 0; at < tag.Size; at += keySize) {
            if (at == 0) {
                FEReadKey(&pTrack->BaseKey, tag.pData, pTrack->ParamSize);
                continue;
            }
            FEKeyNode* key = new FEKeyNode;
            FEReadKey(key, tag.pData + at, pTrack->ParamSize);
            pTrack->DeltaKeys.AddNode(pTrack->DeltaKeys.GetTail(), key);
        }
        return true;
    }
    }
}

// Applies one change to a script that the reference object already has. PatchScript chooses the
// script and PatchTrack the track, and the remaining tags act on that choice. script is passed by
// reference so that the choice lasts for the caller's next tags.
bool FEPackageReader::ReadScriptPatchTag(const FETag& tag, FEScript*& script)
{
    // These four tags begin with a full 32-bit word, the others with a 16-bit value. For a base
    // key this is only the least size; the full key is checked further down.
    const unsigned long need = tag.ID == FETagIds::PatchScript || tag.ID == FETagIds::PatchLength ||
                                       tag.ID == FETagIds::PatchFlags || tag.ID == FETagIds::PatchBaseKey
                                   ? 4
                                   : 2;
    if (tag.Size < need) return Fail("a script patch is cut short");
    const unsigned long v = need == 4 ? FETagWord(tag, 0) : FEngGetu16(tag.pData);
    if (tag.ID == FETagIds::PatchScript) {
        script = pObj->FindScript(v);
        // The selected track belonged to the previous script, so a PatchTrack tag must follow
        // before any track can be changed.
        pTrack = nullptr;
        return script != nullptr || Fail("a patch names script 0x%08lX the library object lacks", v);
    }
    if (script == nullptr) return Fail("a script patch without its script");
    switch (tag.ID) {
    case FETagIds::PatchLength: script->Length = static_cast<long>(v); return true;
    case FETagIds::PatchFlags: script->Flags = v; return true;
    case FETagIds::PatchTrack: return SelectPatchTrack(script, v);
    default: break;
    }
    if (pTrack == nullptr) return Fail("a track patch without its track");
    switch (tag.ID) {
    case FETagIds::PatchInterp:
        // Only the low byte is checked because only the low byte is stored.
        if (!FETrackTypesValid(pTrack->ParamType, pTrack->ParamSize, v & 0xFF)) return Fail("interpolation %lu for its track", v);
        pTrack->InterpType = static_cast<unsigned char>(v);
        return true;
    case FETagIds::PatchAction: pTrack->InterpAction = static_cast<unsigned char>(v); return true;
    default:
        if (tag.Size < 4u + pTrack->ParamSize) return Fail("a base key is cut short");
        FEReadKey(&pTrack->BaseKey, tag.pData, pTrack->ParamSize);
        return true;
    }
}

// Finds the track of the type's field number index, counted from 0, and adds one if the script
// does not animate that field yet. The type and field checks come before the allocation, so a
// failure leaves the script as it was.
bool FEPackageReader::SelectPatchTrack(FEScript* script, unsigned long index)
{
    const FETypeNode* type = pEngine != nullptr ? pEngine->TypeLib.FindType(pObj->Type) : nullptr;
    const FEFieldNode* field = type != nullptr ? type->GetFirstField() : nullptr;
    for (unsigned long i = 0; field != nullptr && i < index; ++i) field = field->GetNextField();
    if (field == nullptr) return Fail("a patch names field %lu its object lacks", index);
    // Field offsets are in bytes and track offsets in words: a field at byte 28 matches a track at
    // word 7.
    const unsigned long offset = field->Offset / 4;
    for (unsigned long i = 0; i < script->TrackCount; ++i)
        if (script->pTracks[i].LongOffset == offset) {
            pTrack = &script->pTracks[i];
            return true;
        }
    if (!FETrackTypesValid(static_cast<unsigned long>(field->Type), field->Size, FEInterp_Linear) || !TrackFits(offset, field->Size))
        return Fail("field %lu cannot be animated", index);
    // A new track array with the field's track at its place in data order.
    const unsigned long n = script->TrackCount + 1;
    FEKeyTrack* tracks = new (kMemCategory_FE, "FEKeyTrack", 0) FEKeyTrack[n];
    unsigned long to = 0;
    FEKeyTrack* added = nullptr;
    // Runs one step past the last track so that a field behind all the others still gets its
    // place. With tracks at words 0, 3 and 10 and a new one at 7, the result is 0, 3, 7, 10.
    for (unsigned long from = 0; from <= script->TrackCount; ++from) {
        if (added == nullptr && (from == script->TrackCount || script->pTracks[from].LongOffset > offset)) {
            added = &tracks[to++];
            added->ParamType = static_cast<unsigned char>(field->Type);
            added->ParamSize = static_cast<unsigned char>(field->Size);
            added->InterpType = FEInterp_Linear;
            added->InterpAction = 0;
            added->Length = static_cast<unsigned long>(script->Length) & 0xFFFFFF;
            added->LongOffset = offset;
        }
        if (from < script->TrackCount) tracks[to++] = script->pTracks[from];
    }
    // Freed only after its tracks are copied. Pointers into the old array end here, which is why
    // pTrack is set to the new element below.
    delete[] script->pTracks;
    script->pTracks = tracks;
    script->TrackCount = n;
    pTrack = added;
    return true;
}

// Reads responses as a stream: a message tag selects a response, a count sizes its command list,
// and each id tag steps to the next command, which the parameter, text and target tags then fill.
// packageLevel decides whether new responses go to the package or to the current object.
bool FEPackageReader::ReadMessageResponseTags(const FEChunk& chunk, bool packageLevel)
{
    FEMessageResponse* response = nullptr;
    long command = -1;
    FETagWalker walker(chunk.pData, chunk.Size);
    FETag tag;
    for (int r; (r = walker.Next(tag)) != 0;) {
        if (r < 0) return Fail("a tag runs past its responses");
        if (tag.ID == FETagIds::RespString) {
            const char* text = FEBoundedText(tag.pData, tag.Size);
            if (response == nullptr || command < 0 || static_cast<unsigned long>(command) >= response->Count)
                return Fail("a response parameter without its command");
            FEResponse& c = response->pResponseList[command];
            if (text == nullptr || !FEResponse::HasStringParam(c.ResponseID)) return Fail("a text for command 0x%lX", c.ResponseID);
            c.SetParam(text);
            continue;
        }
        if (tag.ID != FETagIds::RespMessage && tag.ID != FETagIds::RespCount && tag.ID != FETagIds::RespId &&
            tag.ID != FETagIds::RespParam && tag.ID != FETagIds::RespTarget)
            continue;
        if (tag.Size < 4) return Fail("a response tag is cut short");
        const unsigned long v = FETagWord(tag, 0);
        if (tag.ID == FETagIds::RespMessage) {
            // On a reference object, a message it already answers has its commands replaced, so
            // that one message does not end up with two responses. Package responses are always
            // added as new ones.
            response = !packageLevel && bIsReference ? pObj->FindResponse(v) : nullptr;
            if (response != nullptr) {
                response->PurgeResponses();
            } else {
                response = new FEMessageResponse;
                response->Init();
                response->MsgID = v;
                (packageLevel ? pPack->Responses : pObj->Responses).AddTail(response);
            }
            command = -1;
            continue;
        }
        if (response == nullptr) return Fail("a response tag before its message");
        if (tag.ID == FETagIds::RespCount) {
            // Each command takes an "Ri" tag of the chunk.
            if (v > chunk.Size / 8) return Fail("%lu commands do not fit in %lu bytes", v, chunk.Size);
            response->SetCount(v);
            continue;
        }
        if (tag.ID == FETagIds::RespId) {
            if (static_cast<unsigned long>(command + 1) >= response->Count) return Fail("more commands than the count");
            FEResponse& c = response->pResponseList[++command];
            // Done while the old ResponseID still stands, since that id tells whether the
            // parameter is text.
            c.ReleaseParam();
            c.ResponseID = v;
            continue;
        }
        if (command < 0 || static_cast<unsigned long>(command) >= response->Count) return Fail("a response parameter without its command");
        FEResponse& c = response->pResponseList[command];
        if (tag.ID == FETagIds::RespTarget) {
            c.ResponseTarget = v;
        } else {
            // A package command's parameter is its own text, never a number from the file.
            if (FEResponse::HasStringParam(c.ResponseID)) return Fail("a number for command 0x%lX", c.ResponseID);
            c.ResponseParam = v;
        }
    }
    return true;
}

bool FEPackageReader::ReadPackageResponseChunk()
{
    FEChunk chunk;
    if (!FindChild(pChunk, FEChunkId::PackageResponses, chunk)) return true;
    return ReadMessageResponseTags(chunk, true);
}

// Fills the package's message target lists. Targets are looked up by GUID in pPack, so the objects
// must have been added to the package first. A package without this chunk is valid.
bool FEPackageReader::ReadMessageTargetListChunk()
{
    FEChunk chunk;
    if (!FindChild(pChunk, FEChunkId::MessageTargets, chunk)) return true;
    unsigned long next = 0;
    bool counted = false;
    FETagWalker walker(chunk.pData, chunk.Size);
    FETag tag;
    for (int r; (r = walker.Next(tag)) != 0;) {
        if (r < 0) return Fail("a tag runs past the target lists");
        if (tag.ID == FETagIds::TargetCount) {
            if (tag.Size < 4) return Fail("the target list count is cut short");
            const unsigned long n = FETagWord(tag, 0);
            if (n > chunk.Size / 8) return Fail("%lu target lists do not fit", n);
            pPack->SetNumMsgTargets(n);
            next = 0;
            counted = true;
        } else if (tag.ID == FETagIds::TargetList) {
            if (!counted || next >= pPack->NumMsgTargets) return Fail("more target lists than the count");
            if (tag.Size < 4) return Fail("a target list is cut short");
            FEMsgTargetList& list = pPack->pMsgTargets[next++];
            list.MsgID = FETagWord(tag, 0);
            // The first word is the message id and the rest are GUIDs, so a 12-byte tag lists two
            // targets. The size test above keeps the subtraction from going below zero.
            const unsigned long n = tag.Size / 4 - 1;
            list.Allocate(n);
            for (unsigned long i = 0; i < n; ++i) {
                FEObject* target = pPack->FindObjectByGUID(FETagWord(tag, 1 + i));
                if (target == nullptr) return Fail("message 0x%08lX lists object 0x%08lX, which is missing", list.MsgID, FETagWord(tag, 1 + i));
                list.AppendTarget(target);
            }
        }
    }
    return true;
}

FEPackage* FEngine::LoadPackage(const void* data, unsigned long size, bool isLibrary)
{
    FEPackageReader reader;
    return reader.Load(data, size, pInterface, this, bLoadObjectNames, bLoadScriptNames, isLibrary);
}

// Compares the identifier computed from each library's file name and returns the first match, or
// null when no loaded library has it.
FEPackage* FEngine::FindLibrary(unsigned long identifier) const
{
    for (FEPackage* p = LibraryList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
        if (FELibraryIdentifier(p->pFilename) == identifier) return p;
    return nullptr;
}

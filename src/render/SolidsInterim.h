// Interim: the solid side of the rendering module until solids load. The
// module's state for solids exists and the solid-list chunk and the solid
// stream packs have their loaders, but no solid is read: a list chunk is
// accepted and left alone, and a solid stream pack is refused.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/containers/UTLVector.h"
#include "core/list/bList.hpp"
#include "render/LoadedTable.h"

class eSolid;
class TexturePack;
struct TextureInfo;
struct eStreamingEntry;
struct eStreamingPack;
struct eStreamingPackHeaderLoadingInfoPhase1;
struct eStreamingPackHeaderLoadingInfoPhase2;

enum : unsigned int { BCHUNK_VELD_ESOLID_LIST_CHUNKS = 0x80134000u };

// Interim: a loaded solid list's header; its record lands with solid lists.
struct eSolidListHeader : public bTNode<eSolidListHeader> {};

// Loaded list headers, the list of the last successful look-up first.
extern bTList<eSolidListHeader> SolidListHeaderList;
// Solids whose platform data failed its fix-up. Interim: room for the 100
// inline entries only; nothing joins it until solids load.
extern UTL::FixedVector<eSolid*, 100, alignof(eSolid*)> InvalidSolidList;
// Loaded valid solids per name hash.
extern LoadedTable SolidLoadedTable;

// Interim: a solid list is accepted (1) and none of its solids is loaded.
int LoaderSolidList(bChunk* chunk);
int UnloaderSolidList(bChunk* chunk);

// Interim: solid stream packs are not read yet; phase 1 refuses the pack
// naming its file, so the later callbacks are never reached.
void SolidLoadingStreamingPackPhase1(eStreamingPackHeaderLoadingInfoPhase1* info);
void SolidLoadingStreamingPackPhase2(eStreamingPackHeaderLoadingInfoPhase2* info);
void SolidLoadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
void SolidUnloadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack);
void SolidUnloadingStreamingPack(eStreamingPack* pack);

// Interim: no solids load yet, so none is told.
void eSolidNotifyTextureLoading(TexturePack* pack, TextureInfo* texture, bool loading);
// Interim: the solids' start-up; of its work only the streaming load tables
// are emptied until solids load.
void eInitSolids();

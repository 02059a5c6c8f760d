// Visible-section overlays: edits of the visibility lists for a scripted
// scene, undone exactly by replaying the recorded inverse entries.
#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "render/CinematicTuning.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"

// Applies a named overlay to the visibility lists of the drivable sections and puts them back
// later. Activating by name first undoes the overlay in force, then applies the new one entry by
// entry while the inverse of each change goes into a zeroed undo overlay. Deactivating runs that
// undo overlay through the same entry loop without recording. pActiveOverlay and pUndoOverlay are
// set and cleared together, and DisablePrecullerCounter is raised by one for as long as they are
// set.
VisibleSectionOverlay* VisibleSectionManager::FindOverlay(const char* name)
{
    for (VisibleSectionOverlay* o = OverlayList.GetHead(); o != OverlayList.EndOfList(); o = o->GetNext()) {
        if (bStrNICmp(o->Name, name, sizeof(o->Name)) == 0) return o;
    }
    return nullptr;
}

void VisibleSectionManager::ActivateOverlay(const char* name)
{
    VisibleSectionOverlay* overlay = FindOverlay(name);
    // An unknown name leaves the current overlay in force. Activating the active one again must do
    // nothing, or its undo entries would be lost.
    if (overlay == nullptr || overlay == pActiveOverlay) return;
    UnactivateOverlay();
    ++DisablePrecullerCounter;
    pActiveOverlay = overlay;
    void* memory = operator new(sizeof(VisibleSectionOverlay), kMemCategory_Render, "VisibleSectionOverlay Undo", 0);
    bAssert(memory != nullptr);
    pUndoOverlay = static_cast<VisibleSectionOverlay*>(memory);
    // This is raw memory with no constructor run; NumEntries must start at 0 because undo entries
    // are appended by it.
    std::memset(pUndoOverlay, 0, sizeof(VisibleSectionOverlay));
    bStrCpy(pUndoOverlay->Name, "Undo");
    ActivateOverlay(overlay, pUndoOverlay);
    RefreshTrackStreamer();
}

void VisibleSectionManager::ActivateOverlay(VisibleSectionOverlay* overlay, VisibleSectionOverlay* undo_overlay)
{
    for (int i = 0; i < overlay->NumEntries; ++i) {
        const OverlayEntry& entry = overlay->EntryTable[i];
        DrivableScenerySection* section = FindDrivableSection(entry.DrivableSectionNumber);
        if (section == nullptr) continue;
        const bool add = entry.AddRemove != 0;
        // An entry that changes nothing is not recorded. If section 40 is already visible, an
        // entry adding 40 is skipped, so the undo will not remove it.
        if (add == section->IsSectionVisible(entry.SectionNumber)) continue;
        if (add) {
            section->AddVisibleSection(entry.SectionNumber);
        } else {
            section->RemoveVisibleSection(entry.SectionNumber);
        }
        section->SortVisibleSections();
        if (undo_overlay == nullptr) continue;
        if (!(undo_overlay->NumEntries < VisibleSectionOverlay::kMaxEntries))
            bAssertFail("undo_overlay->NumEntries < NUM_ELEMENTS(undo_overlay->EntryTable)", KORB_FILE, __LINE__);
        OverlayEntry& undo = undo_overlay->EntryTable[undo_overlay->NumEntries++];
        undo = entry;
        undo.AddRemove = add ? 0 : 1;
    }
}

void VisibleSectionManager::UnactivateOverlay()
{
    if (pActiveOverlay == nullptr) return;
    --DisablePrecullerCounter;
    // Null stops recording, since the list being read is itself the undo record; it is freed only
    // after the replay.
    ActivateOverlay(pUndoOverlay, nullptr);
    operator delete(pUndoOverlay);
    pUndoOverlay = nullptr;
    pActiveOverlay = nullptr;
}

// The clip handle as the render items see it: the shared marker of an empty
// host string, the layout request of a text field and the first child of a
// custom control. The handle's data, tree and properties are not built yet.
#pragma once

class FytRenderItemDynamicText;

class FytCIH {
public:
    // The shared marker that a text field's host string is empty.
    static void* sEmptyAssetString;
    // Interim: lays a dynamic text field out through the host; until clips
    // exist the field is its render item alone and its position stays.
    static void EnsureStringAllocated(const FytCIH* field, FytRenderItemDynamicText* item);
    // Interim: the first clip of the display list; none until display lists exist.
    const FytCIH* GetFirstChild() const { return nullptr; }
    // Interim: the clip's render item; none until instances exist.
    const class FytRenderItem* GetRenderItem() const { return nullptr; }
};

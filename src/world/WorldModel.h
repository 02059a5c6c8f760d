// World models: renderable objects of the world outside the streamed scenery
// (trains, cranes, the checkpoint model, car-related models). Each is a
// model with an optional reflection model, or one node of a model
// hierarchy, placed by its own matrix or by a space node. Every world model
// is in one list, drawn per view by RenderWorldModels.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class eLightMaterial;
class eModel;
class eView;
class View;
class SpaceNode;
struct ModelHeirarchy;
struct eReplacementTextureTable;

class WorldModel : public bTNode<WorldModel> {
public:
    WorldModel(unsigned int name_hash, bMatrix4* matrix, bool add_lighting, bool is_car);
    // lod_name_hash: entry 0 the model, entry 3 the reflection model or 0.
    WorldModel(SpaceNode* spacenode, unsigned int* lod_name_hash, bool add_lighting, bool is_car);
    WorldModel(const ModelHeirarchy* heirarchy, unsigned int heirarchy_index, bool add_lighting, bool is_car);
    virtual ~WorldModel();
    WorldModel(const WorldModel&) = delete;
    WorldModel& operator=(const WorldModel&) = delete;

    virtual bool InvisibleInside() const { return mInvisibleInside != 0; }
    virtual const bMatrix4* GetMatrix();
    virtual const bVector3* GetPosition();
    virtual bool IsEnabled() const { return mEnabled != 0; }
    virtual bool IsCar() const { return mIsCar != 0; }
    virtual void SetEnabledFlag(bool on) { mEnabled = on; }
    virtual void SetExcludeFlags(unsigned int flags) { mExcludeFlags = flags; }
    virtual bool CanRenderInSplitScreen() const { return mRenderInSplitScreen != 0; }
    virtual void SetRenderInSplitScreenFlag(bool on) { mRenderInSplitScreen = on; }
    virtual const char* GetName();
    virtual eModel* GetModel();
    virtual void Render(View* view, unsigned int exc_flag);
    virtual unsigned int GetNameHash();

    // None disables the model; otherwise it is enabled and placed.
    void SetMatrix(bMatrix4* m);
    // The model's bounding box; both corners zero without loaded geometry.
    void GetLocalBoundingBox(bVector3* min, bVector3* max);
    // Swaps textures of both the model and its reflection model while they draw.
    void AttachReplacementTextureTable(eReplacementTextureTable* table, int num_textures);

    eModel* pModel = nullptr;
    eModel* pReflectionModel = nullptr;
    const ModelHeirarchy* mHeirarchy = nullptr;
    unsigned int mHeirarchyIndex = 0;
    unsigned int mChildVisibility = 0;  // per child of the root node
    unsigned int mLastVisibleFrame = 0;
    unsigned int mLastRenderFrame = 0;
    float mDistanceToGameView = 0.0f;  // nearest player camera this frame
    SpaceNode* pSpaceNode = nullptr;
    bMatrix4 mMatrix;
    eLightMaterial* mLightMaterial = nullptr;  // borrowed; replaces the solid's of mLightMaterialSkinHash
    unsigned int mLightMaterialSkinHash = 0;
    unsigned int mExcludeFlags = 0;
    unsigned char mEnabled = 1;
    unsigned char mRenderInSplitScreen = 1;
    unsigned char mInvisibleInside = 0;
    unsigned char mAddLighting = 0;
    unsigned char mDamageLevel = 0;
    unsigned char mCastsShadow = 1;
    unsigned char mIsCar = 0;

private:
    void Construct(SpaceNode* spacenode, bMatrix4* matrix, const ModelHeirarchy* heirarchy,
                   unsigned int heirarchy_index, bool add_lighting);
    void RenderNode(const ModelHeirarchy* h, unsigned int nodeIndex, View* view, unsigned int exc_flag,
                    const bMatrix4* blended, const bMatrix4* matrix);
    void RenderModel(eModel* model, View* view, unsigned int exc_flag, const bMatrix4* blended,
                     const bMatrix4* matrix);
};

// Every world model, in order of construction.
extern bTList<WorldModel> WorldModelList;

// Draws the enabled world models of the kinds asked for in the view.
void RenderWorldModels(View* view, int exc_flag, bool render_cars, bool render_scenery);
// Both kinds: the display frame's call for each view.
void RenderWorldModels(eView* view, int exc_flag);

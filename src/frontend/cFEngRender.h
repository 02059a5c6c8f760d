// The packaged screens' drawing: each object the engine hands over becomes
// FEng packets (cached image quads, strings, blur) or a movie packet; groups
// set up render contexts whose matrix and colour their children inherit.
#pragma once

#include "core/math/bVector.h"

class FEGroup;
class FEObject;
class FEPackage;
class FEString;
struct FEColor;
struct FEObjData;
struct TextureInfo;
class FERenderObject;

// Image-like objects replay their cached quads while they are unchanged.
extern bool RenderFEngCached;

class cFEngRender {
public:
    static constexpr unsigned int MAX_RENDER_CONTEXTS = 300;

    struct RenderContext {
        bMatrix4 matrix;
        FEGroup* group;
        unsigned char a, r, g, b;
    };

    static cFEngRender* mInstance;

    cFEngRender();
    cFEngRender(const cFEngRender&) = delete;
    cFEngRender& operator=(const cFEngRender&) = delete;

    RenderContext& GetRenderContext(unsigned short index) { return RContexts[index]; }
    // The context a group's children draw in; a group past the last context
    // is reported once per package and neither it nor its children are drawn.
    void GenerateRenderContext(unsigned short index, FEObject* group);
    void PrepForPackage(FEPackage* package);
    void PackageFinished(FEPackage*) {}
    void AddToRenderList(FEObject* object) { RenderObject(object); }
    void RenderObject(FEObject* object);

    void RenderImage(FEObject* object);
    void RenderCBVImage(FEObject* object);
    void RenderMultiImage(FEObject* object);
    void RenderString(FEString* string);
    void RenderMovie(FEObject* object);

    static void GetStringToRender(short* out, FEString* string, int max);
    // Size, pivot, rotation and position (and the context's matrix and
    // colour when there is one); `colour` receives the object's colour.
    void MakeRenderMatrix(const FEObjData* data, bMatrix4* out, FEColor& colour, int context);

    static FERenderObject* FindCachedRender(FEObject* object);
    static FERenderObject* CreateCachedRender(FEObject* object, TextureInfo* texture, unsigned int polys);
    static void RemoveCachedRender(FEObject* object);

    unsigned int Highwater;
    RenderContext RContexts[MAX_RENDER_CONTEXTS];

private:
    // The cached render of an image cleared for a rebuild, with room for one
    // quad, its texture and its screen matrix; `colour` receives the object's colour.
    FERenderObject* BeginImageQuad(FEObject* object, TextureInfo* texture, FEColor& colour);
    // The object's matrix moved to the screen's centre.
    void MakeScreenMatrix(FEObject* object, bMatrix4* out, FEColor& colour);

    static constexpr int kMaxReportedPackages = 16;
    FEPackage* mpCurrentPackage = nullptr;
    unsigned int mReportedPackages[kMaxReportedPackages] = {};
    int mNumReportedPackages = 0;
};

// The polygon colour word: each channel halved, red in the top byte, then green, blue, alpha.
unsigned int FEngColorToEpolyColor(const FEColor& colour);

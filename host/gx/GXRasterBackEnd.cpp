// The rasteriser as a back end: primitives are set up as they arrive and
// binned by the tiles they touch, in batches; a pool of workers draws the
// batches handed to it while the next is set up, the calling thread joining
// in whenever it would wait. A tile's part of a batch is
// drawn whole, and only after its part of every batch before, so each pixel
// sees its primitives in order whatever the count; a tile starts its part of
// the next batch as soon as it has finished this one, with no wait for the
// rest of the batch. Peeks, host reads and most copies first finish what is
// binned (a small texture copy, only the tiles its source touches); a fill
// of the frame buffer, and the clear after a copy, are drawn by the tiles,
// in order.
//
// Headless, the work waits rather than being handed out, texture copies
// with it: it is drawn, and the copies made, in order, when something reads
// what it leaves (a peek, a host read, the processor reading back memory a
// kept copy writes, a GXDrawDone, headless turned off). A clear or fill
// forgets what nobody can read any more: primitives inside it, and copies
// written over by later ones before anything read them, with the work only
// they read. Display copies then only check their destination. A frame that
// nobody reads is decoded and fetched, and never drawn.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <emmintrin.h>

#include "host/gx/GXRasterInternal.h"

namespace {

// Work too small to be worth waking a worker for: a batch that shades fewer
// pixels than this (its triangles' boxes, half each, and a fill's pixels at
// a thirty-second, a store being that much cheaper than a shaded pixel) is
// drawn by whichever thread is awake, the caller most often; a copy is made
// in parts of at least COPY_PART_PIXELS of its source. A sleeping worker
// takes tens of microseconds to start, longer on a busy machine.
constexpr u64 SMALL_BATCH_PIXELS = 4096;
constexpr u32 COPY_PART_PIXELS = 65536;

// Headless, a primitive waits before its set-up: its vertices, its draw,
// and the state it is set up with. Set-up reads only the state before the
// texture maps (vertices, matrices, viewport, culling, lighting, coordinate
// generation), so only that part is kept, once for each change.
constexpr size_t SET_UP_STATE = offsetof(GXHostState, texMap);
struct SetUpState {
    alignas(GXHostState) u8 bytes[SET_UP_STATE];
};
struct KeptPrimitive {
    GXHostPrimitive primitive;
    u32 draw, state;
};
GXHostState& SetUpScratch() {
    static GXHostState* state = new GXHostState;
    return *state;
}

// Triangles set up and binned, with the draws they use.
struct Work {
    std::vector<GXRasterDraw> draws;
    std::vector<GXRasterTriangle> triangles;
    std::vector<u32> bins[GX_RASTER_TILES];
    // A fill of the frame buffer before the triangles: each tile fills its
    // own part, in order with its triangles.
    bool fill = false;
    GXRasterFill fillArea;
    // Headless: primitives not yet set up, after the triangles.
    std::vector<KeptPrimitive> primitives;
    std::vector<SetUpState> states;
    size_t vertices = 0;
    u64 boxPixels = 0;  // the triangles' bounding boxes, added up

    void clear() {
        fill = false;
        boxPixels = 0;
        for (auto& bin : bins) bin.clear();
        triangles.clear();
        draws.clear();
        primitives.clear();
        states.clear();
        vertices = 0;
    }
    // Swaps the contents (each side keeps the other's storage to reuse).
    void swap(Work& other) {
        draws.swap(other.draws);
        triangles.swap(other.triangles);
        for (u32 t = 0; t < GX_RASTER_TILES; ++t) bins[t].swap(other.bins[t]);
        std::swap(fill, other.fill);
        std::swap(fillArea, other.fillArea);
        primitives.swap(other.primitives);
        states.swap(other.states);
        std::swap(vertices, other.vertices);
        std::swap(boxPixels, other.boxPixels);
    }
    // Nothing left to draw: no fill, no primitive waiting, and no triangle
    // in any tile.
    bool idle() const {
        return !fill && primitives.empty() &&
               std::all_of(std::begin(bins), std::end(bins), [](const std::vector<u32>& b) { return b.empty(); });
    }
    bool empty() const { return triangles.empty() && primitives.empty() && !fill; }
    // Whether its drawing (once set up) is too little to hand to sleeping workers.
    bool small() const {
        const s32* r = fillArea.rect;
        const u64 filled = fill ? u64(std::max(r[2] - r[0], 0)) * u64(std::max(r[3] - r[1], 0)) : 0;
        return boxPixels / 2 + filled / 32 < SMALL_BATCH_PIXELS;
    }

    // Sets up a primitive with draw `draw` and bins its triangles by the
    // tiles they touch.
    void setUp(const GXHostState& state, const GXHostPrimitive& primitive, u32 draw) {
        const size_t first = triangles.size();
        GXRasterSetUp(state, primitive, draw, draws[draw], &triangles);
        for (size_t i = first; i < triangles.size(); ++i) {
            const s32* box = triangles[i].box;
            boxPixels += u64(box[2] - box[0]) * u64(box[3] - box[1]);
            const u32 T = GX_RASTER_TILE;
            for (u32 ty = u32(box[1]) / T; ty <= u32(box[3] - 1) / T; ++ty)
                for (u32 tx = u32(box[0]) / T; tx <= u32(box[2] - 1) / T; ++tx)
                    bins[ty * GX_RASTER_TILES_X + tx].push_back(static_cast<u32>(i));
        }
    }
    // Headless: keeps a primitive to set up later, with the state it needs.
    void keep(const GXHostState& state, const GXHostPrimitive& primitive, u32 draw) {
        if (states.empty() || std::memcmp(states.back().bytes, &state, SET_UP_STATE) != 0) {
            states.emplace_back();
            std::memcpy(states.back().bytes, &state, SET_UP_STATE);
        }
        primitives.push_back({primitive, draw, u32(states.size() - 1)});
        vertices += primitive.vertices.size();
    }
    // Sets up the primitives kept, in order.
    void setUpKept() {
        GXHostState& scratch = SetUpScratch();
        u32 loaded = ~0u;
        for (const KeptPrimitive& p : primitives) {
            if (p.state != loaded) std::memcpy(static_cast<void*>(&scratch), states[p.state].bytes, SET_UP_STATE);
            loaded = p.state;
            setUp(scratch, p.primitive, p.draw);
        }
        primitives.clear();
        states.clear();
        vertices = 0;
    }
    // Headless: what keeping this costs in memory.
    size_t bytes() const {
        return triangles.size() * sizeof(GXRasterTriangle) + draws.size() * sizeof(GXRasterDraw) +
               vertices * sizeof(GXHostVertex) + primitives.size() * sizeof(KeptPrimitive) +
               states.size() * sizeof(SetUpState);
    }
};
struct Batch : Work {
    std::atomic<u32> undrawn{0};  // tiles with work not yet drawn
};

// A tile of the frame buffer's pixels, kept aside.
struct TileCopy {
    u32 tile;
    GXColor colour[GX_RASTER_TILE * GX_RASTER_TILE];
    u32 depth[GX_RASTER_TILE * GX_RASTER_TILE];
};
// Takes a tile's pixels from the frame buffer (`back`: puts them back).
void KeepTile(TileCopy& c, bool back) {
    GXRasterEfb& frame = GXRasterFrame();
    const u32 x0 = c.tile % GX_RASTER_TILES_X * GX_RASTER_TILE, y0 = c.tile / GX_RASTER_TILES_X * GX_RASTER_TILE;
    const u32 w = std::min(GX_RASTER_TILE, GX_EFB_WIDTH - x0), h = std::min(GX_RASTER_TILE, GX_EFB_HEIGHT - y0);
    for (u32 y = 0; y < h; ++y) {
        GXColor* colour = frame.colour + (y0 + y) * GX_EFB_WIDTH + x0;
        u32* depth = frame.depth + (y0 + y) * GX_EFB_WIDTH + x0;
        if (back) {
            std::copy_n(c.colour + y * GX_RASTER_TILE, w, colour);
            std::copy_n(c.depth + y * GX_RASTER_TILE, w, depth);
        } else {
            std::copy_n(colour, w, c.colour + y * GX_RASTER_TILE);
            std::copy_n(depth, w, c.depth + y * GX_RASTER_TILE);
        }
    }
}

// Headless: a texture copy kept back, made in order with the work only if
// the processor reads its memory.
struct KeptCopy {
    GXHostState state;  // as the copy found it
    u32 dest = 0, size = 0;
    s32 source[4] = {};  // the frame-buffer rectangle it reads

    bool depth() const { return state.texCopyFormat == GX_TF_Z24X8; }
    bool meets(u32 address, u32 bytes) const { return u64(address) < u64(dest) + size && u64(dest) < u64(address) + bytes; }
};
// One step of the work kept back: work to draw, or a copy to make.
struct Kept {
    std::unique_ptr<Work> work;
    std::unique_ptr<KeptCopy> copy;
};

// Rectangles of the frame buffer whose pixels nobody reads any more (as a
// walk back from the end of the work kept back finds them).
class DeadArea {
public:
    explicit DeadArea(const s32* r) { add(r); }
    bool empty() const { return mRects.empty(); }
    // Inside one rectangle: none of its pixels is read.
    bool covers(const s32* r) const {
        return std::any_of(mRects.begin(), mRects.end(), [&](const Rect& d) { return Inside(r, d.v); });
    }
    bool meets(const s32* r) const {
        return std::any_of(mRects.begin(), mRects.end(), [&](const Rect& d) { return Meet(r, d.v); });
    }
    void add(const s32* r) {
        if (r[0] >= r[2] || r[1] >= r[3] || covers(r)) return;
        std::erase_if(mRects, [&](const Rect& d) { return Inside(d.v, r); });
        mRects.push_back({{r[0], r[1], r[2], r[3]}});
    }
    // A read of `r`: its pixels are needed again.
    void remove(const s32* r) {
        std::vector<Rect> left;
        for (const Rect& d : mRects) {
            if (!Meet(d.v, r)) {
                left.push_back(d);
                continue;
            }
            const s32 x0 = std::max(d.v[0], r[0]), x1 = std::min(d.v[2], r[2]);
            const Rect parts[4] = {{{d.v[0], d.v[1], d.v[2], r[1]}},
                                   {{d.v[0], r[3], d.v[2], d.v[3]}},
                                   {{d.v[0], std::max(d.v[1], r[1]), x0, std::min(d.v[3], r[3])}},
                                   {{x1, std::max(d.v[1], r[1]), d.v[2], std::min(d.v[3], r[3])}}};
            for (const Rect& p : parts)
                if (p.v[0] < p.v[2] && p.v[1] < p.v[3]) left.push_back(p);
        }
        mRects.swap(left);
    }

private:
    struct Rect {
        s32 v[4];
    };
    static bool Inside(const s32* a, const s32* b) { return a[0] >= b[0] && a[1] >= b[1] && a[2] <= b[2] && a[3] <= b[3]; }
    static bool Meet(const s32* a, const s32* b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }
    std::vector<Rect> mRects;
};

// Whether pixel rectangle `a` (x0, y0, x1, y1, exclusive) lies inside `b`.
bool RectInside(const s32* a, const s32* b) { return a[0] >= b[0] && a[1] >= b[1] && a[2] <= b[2] && a[3] <= b[3]; }
bool Touches(u32 tile, const s32* r) {
    const s32 x0 = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), y0 = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    return r[0] < r[2] && r[1] < r[3] && r[0] < x0 + s32(GX_RASTER_TILE) && x0 < r[2] && r[1] < y0 + s32(GX_RASTER_TILE) &&
           y0 < r[3];
}

// Triangles a batch holds before it goes to the workers (small, so they
// start soon after a frame's first primitives), batches the workers may hold
// at once, and cached textures kept before they are all dropped. Headless,
// work kept back past KEPT_BYTES (or holding more than MAX_TEXTURES dropped
// textures) is drawn, so that a game that never clears still runs in bounded
// memory; up to SPARE_WORK emptied batches keep their storage for the next
// frame.
constexpr size_t BATCH_TRIANGLES = 1024;
constexpr u32 BATCHES = 8;
constexpr u32 MAX_TEXTURES = 512;
constexpr size_t KEPT_BYTES = 48u << 20;
constexpr size_t SPARE_WORK = 32;

// A tile's batches waiting to be drawn, in order. `pending` counts the
// tile's parts handed out and not yet drawn: whoever raises it from 0 draws
// the tile, and goes on with its next batch while the count stays above 0,
// so a tile is drawn by one thread at a time, batch by batch. Apart, so
// workers on neighbouring tiles share no cache line.
struct alignas(64) TileQueue {
    std::atomic<u32> pending{0};
    std::atomic<u32> drawn{0};  // batches taken to draw (by the drawing thread)
    u32 queued = 0;             // batches queued (by the caller)
    u8 batch[BATCHES] = {};     // the batches' slots, by queued count
};

// One tile's part of a fill (within rows [r0, r1) of the frame buffer).
void Fill(u32 tile, const GXRasterFill& f, s32 r0 = 0, s32 r1 = s32(GX_EFB_HEIGHT)) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(tx, f.rect[0]), x1 = std::min(tx + s32(GX_RASTER_TILE), f.rect[2]);
    const s32 y0 = std::max({ty, f.rect[1], r0}), y1 = std::min({ty + s32(GX_RASTER_TILE), f.rect[3], r1});
    GXRasterEfb& frame = GXRasterFrame();
    // Four pixels a store, the values held in registers (a colour stored
    // one at a time is read again after each store, which might alias it).
    u32 packed;
    std::memcpy(&packed, &f.colour, sizeof packed);
    const __m128i colour = _mm_set1_epi32(s32(packed)), depth = _mm_set1_epi32(s32(f.depth));
    for (s32 y = y0; y < y1; ++y) {
        GXColor* c = frame.colour + y * GX_EFB_WIDTH;
        u32* z = frame.depth + y * GX_EFB_WIDTH;
        s32 x = x0;
        for (; x + 4 <= x1; x += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), colour);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(z + x), depth);
        }
        for (; x < x1; ++x) _mm_storeu_si32(c + x, colour), _mm_storeu_si32(z + x, depth);
    }
}

class Rasteriser final : public GXHostBackEnd {
public:
    void drawPrimitive(const GXHostState& state, const GXHostPrimitive& primitive) override {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mDrawing) return;
        if (GXRasterTextureCount() > MAX_TEXTURES) dropTextures();
        Batch& b = mBatches[mFilling];
        // Runs of primitives drawn with the same settings share one draw,
        // planned once.
        b.draws.emplace_back();
        GXRasterSettingsFor(state, &b.draws.back());
        if (b.draws.size() > 1 && GXRasterSameSettings(b.draws[b.draws.size() - 2], b.draws.back())) b.draws.pop_back();
        else GXRasterPlanStages(&b.draws.back());
        const u32 draw = static_cast<u32>(b.draws.size() - 1);
        // Headless, set-up waits too: most frames are never read.
        if (mHeadless) b.keep(state, primitive, draw);
        else b.setUp(state, primitive, draw);
        if (b.triangles.size() + b.vertices >= BATCH_TRIANGLES) submit();
    }

    bool wantsPrimitives() override {
        std::lock_guard<std::mutex> lock(mLock);
        return mDrawing;
    }

    void fill(GXColor colour, u32 depth) {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mDrawing) return;
        GXRasterFill f;
        f.rect[2] = GX_EFB_WIDTH, f.rect[3] = GX_EFB_HEIGHT;
        f.colour = colour, f.depth = depth & GX_DEPTH_MAX;
        queueFill(f);
    }

    void copy(const GXHostState& state, bool display, u32 dest, bool clear) override {
        std::lock_guard<std::mutex> lock(mLock);
        // Refusals are reported however little is drawn.
        const bool accepted = GXRasterCopyAccepted(state, display, dest);
        if (!mDrawing) return;
        if (display && mHeadless) {
            // The display's frames are not looked at.
        } else if (!display && mHeadless) {
            if (accepted) keepCopy(state, dest);
        } else {
            waitForSource(state, display, accepted);
            if (accepted) makeCopy(state, display, dest);
        }
        releaseIfIdle();
        if (clear) queueFill(GXRasterClearOf(state, display));
    }

    // Nothing waits: the draws queued keep the decodes they took, and a
    // texture whose memory changed is decoded again on its next use.
    void invalidateTextures() override {
        std::lock_guard<std::mutex> lock(mLock);
        GXRasterInvalidateTextures();
    }

    // What the processor owes memory is written: the copies kept back are
    // made (the game may read, free or reuse their memory from here).
    void drawDone() override {
        std::lock_guard<std::mutex> lock(mLock);
        drawKept(lastCopyBefore(mKept.size(), [](const KeptCopy&) { return true; }));
    }

    // The processor reads [address, address + size): the copies kept back
    // that write into it are made, from what they read drawn.
    void cpuReads(u32 address, u32 size) override {
        std::lock_guard<std::mutex> lock(mLock);
        const size_t last = lastCopyBefore(mKept.size(), [&](const KeptCopy& c) { return c.meets(address, size); });
        if (last == 0) return;
        // A depth copy (the sun's visibility) needs only its own few tiles'
        // depths; anything else, the work before it drawn whole.
        if (!mKept[last - 1].copy->depth() || !makeDepthCopyAhead(last - 1)) drawKept(last);
    }

    void forgetTextures() {
        std::lock_guard<std::mutex> lock(mLock);
        dropTextures();
    }

    bool peek(u32 x, u32 y, u32* argb, u32* z) override {
        std::lock_guard<std::mutex> lock(mLock);
        finish();
        if (x >= GX_EFB_WIDTH || y >= GX_EFB_HEIGHT) {
            *argb = 0, *z = GX_DEPTH_MAX;
            return true;
        }
        const GXColor c = GXRasterFrame().colour[y * GX_EFB_WIDTH + x];
        *argb = u32(c.a) << 24 | u32(c.r) << 16 | u32(c.g) << 8 | c.b;
        *z = GXRasterFrame().depth[y * GX_EFB_WIDTH + x];
        return true;
    }

    // Runs `f` with the binned work finished and the rasteriser held.
    template <typename F>
    auto finished(F f) {
        std::lock_guard<std::mutex> lock(mLock);
        finish();
        return f();
    }
    // Runs `f` with every display copy made: drawing, they are made as they
    // come, so `f` waits for none of the drawing, only for a display copy
    // being made (the window shows the last frame while the next is drawn,
    // whoever holds the rasteriser); headless, all of the work is finished.
    template <typename F>
    auto displayed(F f) {
        if (mHeadlessNow.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lock(mLock);
            if (mHeadless) finish();
            return f();
        }
        std::lock_guard<std::mutex> lock(mDisplayLock);
        return f();
    }

    void setWorkers(u32 count) {
        std::lock_guard<std::mutex> lock(mLock);
        settle();
        mWorkers = count ? count : std::max(1u, std::thread::hardware_concurrency());
    }
    u32 workers() {
        std::lock_guard<std::mutex> lock(mLock);
        return mWorkers;
    }

    // Off, the work kept back is drawn first, so the frame buffer holds what
    // drawing every frame would have left.
    void setHeadless(bool on) {
        std::lock_guard<std::mutex> lock(mLock);
        if (on == mHeadless) return;
        if (on) settle();
        else finish();
        mHeadless = on;
        mHeadlessNow.store(on, std::memory_order_release);
    }
    bool headless() {
        std::lock_guard<std::mutex> lock(mLock);
        return mHeadless;
    }
    // Off, what is queued is drawn first: the frame buffer holds what it
    // would have, and nothing later is drawn, filled or copied.
    void setDrawing(bool on) {
        std::lock_guard<std::mutex> lock(mLock);
        if (on == mDrawing) return;
        if (!on) finish();
        mDrawing = on;
    }
    u64 tileDraws() {
        std::lock_guard<std::mutex> lock(mLock);
        return mTileDraws;
    }

private:
    // Fills a rectangle of the frame buffer after what is binned, as the
    // tiles come to it.
    void queueFill(const GXRasterFill& f) {
        if (f.rect[0] >= f.rect[2] || f.rect[1] >= f.rect[3]) return;
        Batch& b = mBatches[mFilling];
        // A batch holds one fill, before its triangles; a fill that covers
        // the one waiting takes its place.
        if (!b.triangles.empty() || !b.primitives.empty() || (b.fill && !RectInside(b.fillArea.rect, f.rect))) submit();
        if (mHeadless) forgetCovered(f.rect);
        Batch& next = mBatches[mFilling];
        next.fill = true, next.fillArea = f;
    }

    // Headless: keeps a texture copy back, after the work before it; the
    // textures read from what it writes wait for it.
    void keepCopy(const GXHostState& state, u32 dest) {
        submit();
        std::unique_ptr<KeptCopy> c;
        if (mSpareCopies.empty()) c = std::make_unique<KeptCopy>();
        else c = std::move(mSpareCopies.back()), mSpareCopies.pop_back();
        c->state = state;
        c->dest = dest;
        c->size = GXHostLevelSize(state.texCopyDst[0], state.texCopyDst[1], state.texCopyFormat);
        GXRasterCopyRect(state, c->source);
        mKept.push_back({nullptr, std::move(c)});
    }

    // Hands the batch being filled to the workers (headless: keeps it back),
    // then readies the next slot, drawing alongside them while its batch is
    // still being drawn.
    void submit() {
        Batch& b = mBatches[mFilling];
        if (b.empty()) {
            b.draws.clear();
            return;
        }
        if (mHeadless && !mHandingOut) {
            keepBack(b);
            return;
        }
        b.setUpKept();
        // Fullest tiles first, so that the last tiles of a frame are short.
        u32 order[GX_RASTER_TILES], n = 0;
        for (u32 tile = 0; tile < GX_RASTER_TILES; ++tile)
            if ((b.fill && Touches(tile, b.fillArea.rect)) || !b.bins[tile].empty()) order[n++] = tile;
        if (n == 0) {  // every triangle culled or clipped away
            b.clear();
            return;
        }
        // The calling thread is one of the workers: it draws whenever it
        // would otherwise wait, and alone when there is one.
        const u32 threads = mWorkers - 1;
        if (mThreads.size() != threads) resize(threads);
        std::stable_sort(order, order + n, [&b](u32 x, u32 y) { return b.bins[x].size() > b.bins[y].size(); });
        for (u32 i = 0; i < n; ++i) mTileDraws += b.bins[order[i]].size();
        // A batch after one drawn in bands waits for it: bands keep no
        // order with a tile's queue.
        if (mBanded) help([&] { return mUndrawn == 0; }), mBanded = false;
        const bool small = b.small();
        const u32 bands = small ? 1 : BandsFor(n, mWorkers);
        // A batch of fewer tiles than workers (a small pass: reflections,
        // bloom, blur) is drawn alone, each tile in bands of rows, so that
        // every worker helps.
        if (bands > 1) help([&] { return mUndrawn == 0; });
        b.undrawn = n * bands;
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            if (bands > 1) {
                mBanded = true, mBands = bands, mBandBatch = mFilling;
                for (u32 band = 0; band < bands; ++band)
                    for (u32 i = 0; i < n; ++i) mItems[mPublished++ % ITEMS] = u16(BAND_ITEM | band << 7 | order[i]);
            } else {
                for (u32 i = 0; i < n; ++i) {
                    TileQueue& q = mTiles[order[i]];
                    q.batch[q.queued++ % BATCHES] = u8(mFilling);
                    mItems[mPublished++ % ITEMS] = u16(order[i]);
                }
            }
            ++mUndrawn;
        }
        // Workers awake take it as they come to it; the caller draws it when it waits.
        if (!small) mWork.notify_all();
        mFilling = (mFilling + 1) % BATCHES;
        if (!threads) help([&] { return mUndrawn == 0; });
        else help([&] { return mBatches[mFilling].undrawn == 0; });
        mBatches[mFilling].clear();
    }

    // Draws everything kept back, then everything binned, and waits for it.
    void finish() {
        drawKept(mKept.size());
        mHandingOut = true;
        submit();
        help([&] { return mUndrawn == 0; });
        mHandingOut = false;
        releaseIfIdle();
    }

    // Draws the first `count` steps of the work kept back, in order, making
    // its copies once what they read is drawn; the rest stays kept.
    void drawKept(size_t count) {
        if (count == 0) return;
        mHandingOut = true;
        Work filling;
        filling.swap(mBatches[mFilling]);
        for (size_t i = 0; i < count; ++i) {
            Kept& k = mKept[i];
            if (k.work) {
                mBatches[mFilling].swap(*k.work);
                submit();
                recycle(std::move(k.work));
                continue;
            }
            help([&] { return mUndrawn == 0; });
            makeCopy(k.copy->state, false, k.copy->dest);
            recycle(std::move(k.copy));
        }
        help([&] { return mUndrawn == 0; });
        mKept.erase(mKept.begin(), mKept.begin() + std::ptrdiff_t(count));
        mBatches[mFilling].swap(filling);
        mHandingOut = false;
    }

    // Makes depth copy `last` (an index into the work kept back) ahead of
    // the rest, with the copies before it that write into its memory: the
    // depths of the tiles they read are drawn up to each copy, alone (a
    // draw whose alpha compare decides them, whole), on this thread, over
    // the tiles' pixels as they stand, which are then put back; the work
    // stays kept. False (nothing done) when one of them is no depth copy.
    bool makeDepthCopyAhead(size_t last) {
        u32 until[GX_RASTER_TILES] = {};  // a tile is drawn up to this step (0: not at all)
        std::vector<size_t> copies;
        const KeptCopy& read = *mKept[last].copy;
        for (size_t i = last + 1; i-- > 0;) {
            const Kept& k = mKept[i];
            if (!k.copy || !k.copy->meets(read.dest, read.size)) continue;
            if (!k.copy->depth()) return false;
            copies.push_back(i);
            for (u32 t = 0; t < GX_RASTER_TILES; ++t)
                if (Touches(t, k.copy->source) && until[t] < i) until[t] = u32(i);
        }
        std::vector<std::unique_ptr<TileCopy>> kept;
        for (u32 t = 0; t < GX_RASTER_TILES; ++t) {
            if (!until[t]) continue;
            kept.push_back(std::make_unique<TileCopy>());
            kept.back()->tile = t;
            KeepTile(*kept.back(), false);
        }
        for (size_t i = 0; i <= last; ++i) {
            Kept& k = mKept[i];
            if (k.copy) {
                if (std::find(copies.begin(), copies.end(), i) == copies.end()) continue;
                GXRasterMakeCopy(k.copy->state, false, k.copy->dest);
                recycle(std::move(k.copy));
                continue;
            }
            if (!std::any_of(std::begin(until), std::end(until), [&](u32 u) { return u > i; })) continue;
            Work& w = *k.work;
            w.setUpKept();
            for (u32 t = 0; t < GX_RASTER_TILES; ++t) {
                if (until[t] <= i) continue;
                if (w.fill && Touches(t, w.fillArea.rect)) Fill(t, w.fillArea);
                for (u32 tri : w.bins[t]) {
                    const GXRasterDraw& d = w.draws[w.triangles[tri].draw];
                    if (GXRasterDepthStandsAlone(d)) GXRasterDrawTileDepth(w.triangles[tri], d, t);
                    else GXRasterDrawTile(w.triangles[tri], d, t);
                }
                mTileDraws += w.bins[t].size();
            }
        }
        for (auto& t : kept) KeepTile(*t, true);
        std::erase_if(mKept, [](const Kept& k) { return !k.work && !k.copy; });
        return true;
    }

    // How many steps of the work kept back lead up to the last copy among
    // the first `end` for which `which` holds (0 when none does).
    template <typename Which>
    size_t lastCopyBefore(size_t end, Which which) const {
        for (size_t i = end; i-- > 0;)
            if (mKept[i].copy && which(*mKept[i].copy)) return i + 1;
        return 0;
    }

    // Leaves nothing handed out and undrawn: headless, nothing is handed out
    // but by finish, which waits for it.
    void settle() {
        if (!mHeadless) finish();
    }

    // Headless: the batch being filled joins the work kept back, which is
    // drawn when it grows past what the program should hold.
    void keepBack(Batch& b) {
        std::unique_ptr<Work> w;
        if (mSpare.empty()) w = std::make_unique<Work>();
        else w = std::move(mSpare.back()), mSpare.pop_back();
        w->swap(b);
        b.clear();
        mKept.push_back({std::move(w), nullptr});
        size_t bytes = 0;
        for (const Kept& k : mKept) bytes += k.work ? k.work->bytes() : sizeof(KeptCopy);
        if (bytes > KEPT_BYTES || GXRasterDroppedTextureCount() > MAX_TEXTURES) finish();
    }

    // Headless: forgets what nothing can read once a fill of `rect` has
    // covered it. Walking back from the fill: a copy written over by a
    // later one is dropped (the processor can read only the later); a copy
    // kept reads its rectangle, so what lies there before it is still read;
    // primitives and fills drawing only where nothing is read are forgotten
    // (primitives not yet set up by their scissor, whole, or set up to be
    // forgotten triangle by triangle); a fill covers what lies before it.
    // The dropped textures only forgotten draws held are released.
    void forgetCovered(const s32* rect) {
        DeadArea dead(rect);
        std::vector<std::pair<u32, u32>> written;  // memory later copies write
        std::vector<const GXRasterTexture*> held;   // textures the live draws hold
        std::vector<u8> used;
        for (size_t i = mKept.size(); i-- > 0;) {
            Kept& k = mKept[i];
            if (k.copy) {
                KeptCopy& c = *k.copy;
                const bool writtenOver = std::any_of(written.begin(), written.end(), [&](const std::pair<u32, u32>& w) {
                    return c.dest >= w.first && u64(c.dest) + c.size <= u64(w.first) + w.second;
                });
                written.emplace_back(c.dest, c.size);
                if (writtenOver) recycle(std::move(k.copy));
                else dead.remove(c.source);
                continue;
            }
            Work& w = *k.work;
            if (!dead.empty()) {
                // Primitives not yet set up: by their scissor.
                bool across = false;
                for (const KeptPrimitive& p : w.primitives) across |= !dead.covers(w.draws[p.draw].clip) && dead.meets(w.draws[p.draw].clip);
                if (across) w.setUpKept();
                std::erase_if(w.primitives, [&](const KeptPrimitive& p) { return dead.covers(w.draws[p.draw].clip); });
                for (std::vector<u32>& bin : w.bins)
                    std::erase_if(bin, [&](u32 t) { return dead.covers(w.triangles[t].box); });
                if (w.fill && dead.covers(w.fillArea.rect)) w.fill = false;
            }
            // What the draws left read.
            used.assign(w.draws.size(), 0);
            for (const KeptPrimitive& p : w.primitives) used[p.draw] = 1;
            for (const std::vector<u32>& bin : w.bins)
                for (u32 t : bin) used[w.triangles[t].draw] = 1;
            for (size_t d = 0; d < used.size(); ++d)
                if (used[d])
                    for (const GXRasterTexture* t : w.draws[d].texture)
                        if (t) held.push_back(t);
            if (w.fill) dead.add(w.fillArea.rect);
            if (w.idle()) recycle(std::move(k.work));
        }
        std::erase_if(mKept, [](const Kept& k) { return !k.work && !k.copy; });
        if (mKept.empty()) {
            releaseIfIdle();
            return;
        }
        std::sort(held.begin(), held.end());
        GXRasterReleaseTexturesBut(held);
    }
    void recycle(std::unique_ptr<KeptCopy> c) {
        if (mSpareCopies.size() < SPARE_WORK) mSpareCopies.push_back(std::move(c));
    }
    // Keeps emptied work for reuse, a frame's worth at most.
    void recycle(std::unique_ptr<Work> w) {
        if (mSpare.size() >= SPARE_WORK) return;
        w->clear();
        mSpare.push_back(std::move(w));
    }

    // Drops every cached texture; the draws that still hold some keep them
    // until they are drawn or forgotten.
    void dropTextures() {
        settle();
        GXRasterDropTextures();
        releaseIfIdle();
    }
    // Frees the dropped textures once no draw is left to read them: none
    // kept back, set up or handed out and undrawn.
    void releaseIfIdle() {
        if (!mKept.empty() || !mBatches[mFilling].draws.empty()) return;
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            if (mUndrawn != 0) return;
        }
        GXRasterReleaseTextures();
    }

    // Draws tiles handed out until `done` holds (checked with the queue
    // held), waiting when there are none left to take.
    template <typename Done>
    void help(Done done) {
        std::unique_lock<std::mutex> lock(mQueueLock);
        while (!done()) {
            if (mTaken == mPublished) {
                mDrawn.wait(lock);
                continue;
            }
            const u32 tile = mItems[mTaken++ % ITEMS];
            lock.unlock();
            draw(tile);
            lock.lock();
        }
    }

    // Bands a batch of `tiles` tiles is drawn in by `workers`: about two
    // items a worker, in bands of at least 8 rows (even, so that no quad
    // lies across two), and no more items than the queue's share of a batch.
    static u32 BandsFor(u32 tiles, u32 workers) {
        u32 bands = 1;
        while (tiles * bands < 2 * workers && bands < GX_RASTER_TILE / 8 && tiles * bands * 2 <= GX_RASTER_TILES) bands *= 2;
        return tiles >= workers ? 1 : bands;
    }

    // Before a copy: what it reads drawn. A texture copy small enough to be
    // made in one part (a shadow map, a reflection, a bloom pass) waits only
    // for the tiles its source touches, while the workers go on with the
    // others; it is made by this thread, and everything after it is set up
    // once it is made, so the draws that read it, and the clear of its
    // source, come after it. Any other copy waits for everything.
    void waitForSource(const GXHostState& state, bool display, bool accepted) {
        s32 rect[4];
        GXRasterCopyRect(state, rect);
        const u32 pixels = u32(std::max(rect[2] - rect[0], 0) * std::max(rect[3] - rect[1], 0));
        if (display || !accepted || pixels / COPY_PART_PIXELS > 1) return finish();
        submit();
        // Bands keep no tile's queue: a batch drawn in bands is waited for whole.
        if (mBanded) return finish();
        mTileWaits.store(true, std::memory_order_release);
        help([&] {
            for (u32 t = 0; t < GX_RASTER_TILES; ++t) {
                if (!Touches(t, rect)) continue;
                // Read in this order: a part taken counts as pending before it counts as taken.
                const TileQueue& q = mTiles[t];
                if (q.drawn.load(std::memory_order_acquire) != q.queued || q.pending.load(std::memory_order_acquire))
                    return false;
            }
            return true;
        });
        mTileWaits.store(false, std::memory_order_release);
    }

    // Makes an accepted copy, in parts across the workers.
    void makeCopy(const GXHostState& state, bool display, u32 dest) {
        s32 rect[4] = {0, 0, state.dispCopySrc[2], state.dispCopySrc[3]};
        if (!display) GXRasterCopyRect(state, rect);
        const u32 pixels = u32(std::max(rect[2] - rect[0], 0) * std::max(rect[3] - rect[1], 0));
        GXRasterCopyJob job(state, display, dest, std::clamp(pixels / COPY_PART_PIXELS, 1u, mWorkers > 1 ? 2 * mWorkers : 1));
        std::unique_lock<std::mutex> shown(mDisplayLock, std::defer_lock);
        if (display) shown.lock();
        parallel(job.parts, [&](u32 part) { job.makePart(part); });
        job.finish();
    }

    // Runs f(0) to f(count - 1) on the workers, with nothing else handed out.
    template <typename F>
    void parallel(u32 count, F f) {
        if (mWorkers <= 1 || count <= 1) {
            for (u32 i = 0; i < count; ++i) f(i);
            return;
        }
        if (mThreads.size() != mWorkers - 1) resize(mWorkers - 1);
        const std::function<void(u32)> job = f;
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            mJob = &job;
            mJobsLeft = count;
            for (u32 i = 0; i < count; ++i) mItems[mPublished++ % ITEMS] = u16(JOB_ITEM | i);
        }
        mWork.notify_all();
        help([&] { return mJobsLeft == 0; });
        mJob = nullptr;
    }

    // An item taken from the queue: a tile's part of a batch, a band of
    // one, or a part of a job.
    void draw(u32 item) {
        if (item & JOB_ITEM) {
            (*mJob)(item & ~JOB_ITEM);
            std::lock_guard<std::mutex> lock(mQueueLock);
            if (--mJobsLeft == 0) mDrawn.notify_all();
            return;
        }
        if (item & BAND_ITEM) return drawBand(item & 127, item >> 7 & 31);
        const u32 tile = item;
        TileQueue& q = mTiles[tile];
        if (q.pending.fetch_add(1, std::memory_order_acq_rel) != 0) return;  // its drawing thread goes on with it
        do {
            Batch& b = mBatches[q.batch[q.drawn.fetch_add(1, std::memory_order_acq_rel) % BATCHES]];
            if (b.fill && Touches(tile, b.fillArea.rect)) Fill(tile, b.fillArea);
            for (u32 t : b.bins[tile]) GXRasterDrawTile(b.triangles[t], b.draws[b.triangles[t].draw], tile);
            if (b.undrawn.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(mQueueLock);
                --mUndrawn;
                mDrawn.notify_all();
            }
        } while (q.pending.fetch_sub(1, std::memory_order_acq_rel) != 1);
        if (mTileWaits.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lock(mQueueLock);
            mDrawn.notify_all();
        }
    }

    // A band of rows of a tile of the batch drawn in bands.
    void drawBand(u32 tile, u32 band) {
        Batch& b = mBatches[mBandBatch];
        const s32 rows = s32(GX_RASTER_TILE / mBands);
        const s32 r0 = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE) + s32(band) * rows, r1 = r0 + rows;
        if (b.fill && Touches(tile, b.fillArea.rect)) Fill(tile, b.fillArea, r0, r1);
        for (u32 t : b.bins[tile]) GXRasterDrawTileRows(b.triangles[t], b.draws[b.triangles[t].draw], tile, r0, r1);
        if (b.undrawn.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> lock(mQueueLock);
            --mUndrawn;
            mDrawn.notify_all();
        }
    }

    // Host threads outside the simulation: they only draw pixels.
    void work() {
        std::unique_lock<std::mutex> lock(mQueueLock);
        for (;;) {
            mWork.wait(lock, [&] { return mStop || mTaken != mPublished; });
            if (mStop) return;
            const u32 tile = mItems[mTaken++ % ITEMS];
            lock.unlock();
            draw(tile);
            lock.lock();
        }
    }

    // With nothing in flight: replaces the pool's threads.
    void resize(u32 count) {
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            mStop = true;
        }
        mWork.notify_all();
        for (std::thread& t : mThreads) t.join();
        mThreads.clear();
        mStop = false;
        for (u32 k = 0; k < count; ++k) mThreads.emplace_back([this] { work(); });
    }

    // Tiles handed out: every batch's tiles, in the order they are drawn.
    // A band's item holds its band and tile, a job's its part.
    static constexpr u32 ITEMS = BATCHES * GX_RASTER_TILES;
    static constexpr u32 BAND_ITEM = 0x4000, JOB_ITEM = 0x8000;

    std::mutex mLock;
    u32 mWorkers = std::max(1u, std::thread::hardware_concurrency());
    Batch mBatches[BATCHES];
    u32 mFilling = 0;  // the slot being set up
    TileQueue mTiles[GX_RASTER_TILES];
    std::mutex mQueueLock;  // guards what follows
    std::condition_variable mWork, mDrawn;
    u16 mItems[ITEMS];
    u64 mPublished = 0, mTaken = 0;
    u32 mUndrawn = 0;  // batches handed out and not yet drawn
    // The batch drawn in bands (while mBanded), and their count.
    bool mBanded = false;
    u32 mBands = 1, mBandBatch = 0;
    // The job handed out, and its parts not yet made.
    const std::function<void(u32)>* mJob = nullptr;
    u32 mJobsLeft = 0;
    bool mStop = false;
    std::vector<std::thread> mThreads;
    // Headless: the work kept back, in order, and emptied work to reuse.
    bool mHeadless = false, mHandingOut = false;
    // Display copies, against reads of external frame buffers made without
    // the rasteriser; and whether it is headless, for those reads.
    std::mutex mDisplayLock;
    std::atomic<bool> mHeadlessNow{false};
    // Someone waits for tiles to be drawn (a copy for its source's): a tile
    // that goes idle says so.
    std::atomic<bool> mTileWaits{false};
    bool mDrawing = true;
    std::vector<Kept> mKept;
    std::vector<std::unique_ptr<Work>> mSpare;
    std::vector<std::unique_ptr<KeptCopy>> mSpareCopies;
    u64 mTileDraws = 0;  // triangles handed to tiles, once for each tile
};

// Whether anything is drawn, read without the rasteriser: the game asks
// every frame, and a program drawing with the recorder makes no rasteriser.
std::atomic<bool> sDrawing{true};

// Never destroyed: the consumer thread may still draw while the program exits.
Rasteriser& Instance() {
    static Rasteriser* rasteriser = new Rasteriser;
    return *rasteriser;
}

}  // namespace

GXHostBackEnd* GXHostRasteriser() { return &Instance(); }
void GXHostSetRasterWorkers(u32 count) { Instance().setWorkers(count); }
u32 GXHostRasterWorkers() { return Instance().workers(); }

void GXHostSetHeadless(bool on) { Instance().setHeadless(on); }
bool GXHostHeadless() { return Instance().headless(); }
void GXHostSetDrawing(bool on) {
    Instance().setDrawing(on);
    sDrawing.store(on, std::memory_order_release);
}
bool GXHostDrawing() { return sDrawing.load(std::memory_order_acquire); }
u64 GXHostRasterTileDraws() { return Instance().tileDraws(); }
void GXHostForgetTextures() { Instance().forgetTextures(); }

void GXHostEfbFill(GXColor colour, u32 depth) { Instance().fill(colour, depth); }

GXColor GXHostEfbColour(u32 x, u32 y) {
    return Instance().finished([&] {
        return x < GX_EFB_WIDTH && y < GX_EFB_HEIGHT ? GXRasterFrame().colour[y * GX_EFB_WIDTH + x] : GXColor{0, 0, 0, 0};
    });
}

u32 GXHostEfbDepth(u32 x, u32 y) {
    return Instance().finished([&] {
        return x < GX_EFB_WIDTH && y < GX_EFB_HEIGHT ? GXRasterFrame().depth[y * GX_EFB_WIDTH + x] : GX_DEPTH_MAX;
    });
}

void GXHostEfbRead(GXColor* colour, u32* depth) {
    Instance().finished([&] {
        if (colour) std::copy(std::begin(GXRasterFrame().colour), std::end(GXRasterFrame().colour), colour);
        if (depth) std::copy(std::begin(GXRasterFrame().depth), std::end(GXRasterFrame().depth), depth);
    });
}

void GXHostEfbWrite(const GXColor* colour, const u32* depth) {
    Instance().finished([&] {
        if (colour) std::copy(colour, colour + GX_EFB_WIDTH * GX_EFB_HEIGHT, GXRasterFrame().colour);
        if (depth)
            std::transform(depth, depth + GX_EFB_WIDTH * GX_EFB_HEIGHT, GXRasterFrame().depth,
                           [](u32 z) { return z & GX_DEPTH_MAX; });
    });
}

void GXHostReadXfb(const void* xfb, u32 width, u32 height, u8* rgb) {
    Instance().displayed([&] {
        const u32 address = u32(reinterpret_cast<uintptr_t>(xfb));
        if (!GXHostIsReadable(address, width * height * 2)) {
            std::fill(rgb, rgb + size_t(width) * height * 3, u8(0));
            return;
        }
        const u16* in = static_cast<const u16*>(xfb);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            // RGB565 widened as GXHostUnpack widens it.
            const u32 v = in[i], r = v >> 11, g = v >> 5 & 63, b = v & 31;
            rgb[3 * i] = u8(r << 3 | r >> 2), rgb[3 * i + 1] = u8(g << 2 | g >> 4), rgb[3 * i + 2] = u8(b << 3 | b >> 2);
        }
    });
}

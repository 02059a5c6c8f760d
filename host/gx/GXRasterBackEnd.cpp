// The rasteriser as a back end: primitives are set up as they arrive and
// binned by the tiles they touch, in batches; a pool of workers draws the
// batches handed to it while the next is set up, the calling thread joining
// in whenever it would wait. A tile's part of a batch is
// drawn whole, and only after its part of every batch before, so each pixel
// sees its primitives in order whatever the count; a tile starts its part of
// the next batch as soon as it has finished this one, with no wait for the
// rest of the batch. Copies, peeks and host reads first finish what is
// binned; a fill of the frame buffer, and the clear after a copy, are drawn
// by the tiles, in order.
//
// Headless, primitives wait in batches kept back rather than handed out:
// they are set up and drawn when something reads the frame buffer (a
// texture copy, a peek, a host read), and forgotten where a later fill
// covers every pixel they would have drawn, as the clear after each frame's
// display copy does; display copies then only check their destination. A
// frame that nobody reads is decoded and fetched, and never drawn.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "host/gx/GXRasterInternal.h"

namespace {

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

    void clear() {
        fill = false;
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
    }
    // Nothing left to draw: no fill, no primitive waiting, and no triangle
    // in any tile.
    bool idle() const {
        return !fill && primitives.empty() &&
               std::all_of(std::begin(bins), std::end(bins), [](const std::vector<u32>& b) { return b.empty(); });
    }
    bool empty() const { return triangles.empty() && primitives.empty() && !fill; }

    // Sets up a primitive with draw `draw` and bins its triangles by the
    // tiles they touch.
    void setUp(const GXHostState& state, const GXHostPrimitive& primitive, u32 draw) {
        const size_t first = triangles.size();
        GXRasterSetUp(state, primitive, draw, draws[draw], &triangles);
        for (size_t i = first; i < triangles.size(); ++i) {
            const s32* box = triangles[i].box;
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
    u32 drawn = 0, queued = 0;  // batches drawn (by the drawing thread) and queued (by the caller)
    u8 batch[BATCHES] = {};     // the batches' slots, by queued count
};

// One tile's part of a fill.
void Fill(u32 tile, const GXRasterFill& f) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(tx, f.rect[0]), x1 = std::min(tx + s32(GX_RASTER_TILE), f.rect[2]);
    const s32 y0 = std::max(ty, f.rect[1]), y1 = std::min(ty + s32(GX_RASTER_TILE), f.rect[3]);
    GXRasterEfb& frame = GXRasterFrame();
    for (s32 y = y0; y < y1; ++y) {
        std::fill(frame.colour + y * GX_EFB_WIDTH + x0, frame.colour + y * GX_EFB_WIDTH + x1, f.colour);
        std::fill(frame.depth + y * GX_EFB_WIDTH + x0, frame.depth + y * GX_EFB_WIDTH + x1, f.depth);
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

    void fill(GXColor colour, u32 depth) {
        std::lock_guard<std::mutex> lock(mLock);
        GXRasterFill f;
        f.rect[2] = GX_EFB_WIDTH, f.rect[3] = GX_EFB_HEIGHT;
        f.colour = colour, f.depth = depth & GX_DEPTH_MAX;
        queueFill(f);
    }

    void copy(const GXHostState& state, bool display, u32 dest, bool clear) override {
        std::lock_guard<std::mutex> lock(mLock);
        // Headless, the display's frames are not looked at.
        const bool pixels = !(display && mHeadless);
        if (pixels) finish();
        GXRasterCopy(state, display, dest, pixels);
        releaseIfIdle();
        if (clear) queueFill(GXRasterClearOf(state, display));
    }

    // Nothing waits: the draws queued keep the decodes they took, and a
    // texture whose memory changed is decoded again on its next use.
    void invalidateTextures() override {
        std::lock_guard<std::mutex> lock(mLock);
        GXRasterInvalidateTextures();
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
    }
    bool headless() {
        std::lock_guard<std::mutex> lock(mLock);
        return mHeadless;
    }
    // Off, what is queued is drawn first: the frame buffer holds what it
    // would have, and only later primitives are dropped.
    void setDrawing(bool on) {
        std::lock_guard<std::mutex> lock(mLock);
        if (on == mDrawing) return;
        if (!on) finish();
        mDrawing = on;
    }
    bool drawing() {
        std::lock_guard<std::mutex> lock(mLock);
        return mDrawing;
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
        b.undrawn = n;
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            for (u32 i = 0; i < n; ++i) {
                TileQueue& q = mTiles[order[i]];
                q.batch[q.queued++ % BATCHES] = u8(mFilling);
                mItems[mPublished++ % ITEMS] = u16(order[i]);
            }
            ++mUndrawn;
        }
        mWork.notify_all();
        mFilling = (mFilling + 1) % BATCHES;
        if (!threads) help([&] { return mUndrawn == 0; });
        else help([&] { return mBatches[mFilling].undrawn == 0; });
        mBatches[mFilling].clear();
    }

    // Draws everything kept back, then everything binned, and waits for it.
    void finish() {
        mHandingOut = true;
        if (!mKept.empty()) {
            Work filling;
            filling.swap(mBatches[mFilling]);
            for (std::unique_ptr<Work>& w : mKept) {
                mBatches[mFilling].swap(*w);
                submit();
                recycle(std::move(w));
            }
            mKept.clear();
            mBatches[mFilling].swap(filling);
        }
        submit();
        help([&] { return mUndrawn == 0; });
        mHandingOut = false;
        releaseIfIdle();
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
        mKept.push_back(std::move(w));
        size_t bytes = 0;
        for (const std::unique_ptr<Work>& k : mKept) bytes += k->bytes();
        if (bytes > KEPT_BYTES || GXRasterDroppedTextureCount() > MAX_TEXTURES) finish();
    }

    // Headless: forgets what a fill of `rect` will cover (kept-back
    // triangles and fills that draw inside it alone), as nothing reads it.
    void forgetCovered(const s32* rect) {
        size_t kept = 0;
        for (std::unique_ptr<Work>& w : mKept) {
            // Primitives not yet set up draw inside their scissor: those of
            // a batch all inside `rect` are forgotten whole, else they are
            // set up to be forgotten triangle by triangle.
            if (std::all_of(w->primitives.begin(), w->primitives.end(),
                            [&](const KeptPrimitive& p) { return RectInside(w->draws[p.draw].clip, rect); })) {
                w->primitives.clear();
                w->states.clear();
                w->vertices = 0;
            } else {
                w->setUpKept();
            }
            for (std::vector<u32>& bin : w->bins)
                std::erase_if(bin, [&](u32 t) { return RectInside(w->triangles[t].box, rect); });
            if (w->fill && RectInside(w->fillArea.rect, rect)) w->fill = false;
            if (!w->idle()) mKept[kept++] = std::move(w);
            else recycle(std::move(w));
        }
        mKept.resize(kept);
        releaseIfIdle();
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
    // Frees the dropped textures once no draw is left to read them (called
    // with nothing handed out).
    void releaseIfIdle() {
        if (mKept.empty() && mBatches[mFilling].draws.empty()) GXRasterReleaseTextures();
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

    // One batch's part of a tile, taken from the queue.
    void draw(u32 tile) {
        TileQueue& q = mTiles[tile];
        if (q.pending.fetch_add(1, std::memory_order_acq_rel) != 0) return;  // its drawing thread goes on with it
        do {
            Batch& b = mBatches[q.batch[q.drawn++ % BATCHES]];
            if (b.fill && Touches(tile, b.fillArea.rect)) Fill(tile, b.fillArea);
            for (u32 t : b.bins[tile]) GXRasterDrawTile(b.triangles[t], b.draws[b.triangles[t].draw], tile);
            if (b.undrawn.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(mQueueLock);
                --mUndrawn;
                mDrawn.notify_all();
            }
        } while (q.pending.fetch_sub(1, std::memory_order_acq_rel) != 1);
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
    static constexpr u32 ITEMS = BATCHES * GX_RASTER_TILES;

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
    bool mStop = false;
    std::vector<std::thread> mThreads;
    // Headless: the work kept back, in order, and emptied work to reuse.
    bool mHeadless = false, mHandingOut = false;
    bool mDrawing = true;
    std::vector<std::unique_ptr<Work>> mKept, mSpare;
    u64 mTileDraws = 0;  // triangles handed to tiles, once for each tile
};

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
void GXHostSetDrawing(bool on) { Instance().setDrawing(on); }
bool GXHostDrawing() { return Instance().drawing(); }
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
    Instance().finished([&] {
        const u32 address = u32(reinterpret_cast<uintptr_t>(xfb));
        if (!GXHostIsReadable(address, width * height * 2)) {
            std::fill(rgb, rgb + size_t(width) * height * 3, u8(0));
            return;
        }
        const u16* in = static_cast<const u16*>(xfb);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const GXColor c = GXHostUnpack(GX_TF_RGB565, in[i]);
            rgb[3 * i] = c.r, rgb[3 * i + 1] = c.g, rgb[3 * i + 2] = c.b;
        }
    });
}

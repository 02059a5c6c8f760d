// The rasteriser as a back end: primitives are set up as they arrive and
// binned by the tiles they touch, in batches; a pool of workers draws the
// batches handed to it while the next is set up, the calling thread joining
// in whenever it would wait. A tile's part of a batch is
// drawn whole, and only after its part of every batch before, so each pixel
// sees its primitives in order whatever the count; a tile starts its part of
// the next batch as soon as it has finished this one, with no wait for the
// rest of the batch. Copies, peeks and host reads first finish what is
// binned; a fill of the frame buffer is drawn by the tiles, in order.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/gx/GXRasterInternal.h"

namespace {

// Triangles set up and binned, with the draws they use.
struct Batch {
    std::vector<GXRasterDraw> draws;
    std::vector<GXRasterTriangle> triangles;
    std::vector<u32> bins[GX_RASTER_TILES];
    std::atomic<u32> undrawn{0};  // tiles with work not yet drawn
    // A fill of the frame buffer before the triangles: each tile fills its
    // own part, in order with its triangles.
    bool fill = false;
    GXColor fillColour{};
    u32 fillDepth = 0;

    void clear() {
        fill = false;
        for (auto& bin : bins) bin.clear();
        triangles.clear();
        draws.clear();
    }
};

// Triangles a batch holds before it goes to the workers (small, so they
// start soon after a frame's first primitives), batches the workers may hold
// at once, and cached textures kept before they are all dropped.
constexpr size_t BATCH_TRIANGLES = 1024;
constexpr u32 BATCHES = 8;
constexpr u32 MAX_TEXTURES = 512;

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

// One tile's part of the frame buffer filled.
void Fill(u32 tile, GXColor colour, u32 depth) {
    const u32 x0 = tile % GX_RASTER_TILES_X * GX_RASTER_TILE, y0 = tile / GX_RASTER_TILES_X * GX_RASTER_TILE;
    const u32 x1 = std::min(x0 + GX_RASTER_TILE, GX_EFB_WIDTH), y1 = std::min(y0 + GX_RASTER_TILE, GX_EFB_HEIGHT);
    GXRasterEfb& frame = GXRasterFrame();
    for (u32 y = y0; y < y1; ++y) {
        std::fill(frame.colour + y * GX_EFB_WIDTH + x0, frame.colour + y * GX_EFB_WIDTH + x1, colour);
        std::fill(frame.depth + y * GX_EFB_WIDTH + x0, frame.depth + y * GX_EFB_WIDTH + x1, depth);
    }
}

class Rasteriser final : public GXHostBackEnd {
public:
    void drawPrimitive(const GXHostState& state, const GXHostPrimitive& primitive) override {
        std::lock_guard<std::mutex> lock(mLock);
        if (GXRasterTextureCount() > MAX_TEXTURES) {
            finish();
            GXRasterDropTextures();
        }
        Batch& b = mBatches[mFilling];
        // Runs of primitives drawn with the same settings share one draw,
        // planned once.
        b.draws.emplace_back();
        GXRasterSettingsFor(state, &b.draws.back());
        if (b.draws.size() > 1 && GXRasterSameSettings(b.draws[b.draws.size() - 2], b.draws.back())) b.draws.pop_back();
        else GXRasterPlanStages(&b.draws.back());
        const u32 draw = static_cast<u32>(b.draws.size() - 1);
        const size_t first = b.triangles.size();
        GXRasterSetUp(state, primitive, draw, b.draws.back(), &b.triangles);
        for (size_t i = first; i < b.triangles.size(); ++i) {
            const s32* box = b.triangles[i].box;
            const u32 T = GX_RASTER_TILE;
            for (u32 ty = u32(box[1]) / T; ty <= u32(box[3] - 1) / T; ++ty)
                for (u32 tx = u32(box[0]) / T; tx <= u32(box[2] - 1) / T; ++tx)
                    b.bins[ty * GX_RASTER_TILES_X + tx].push_back(static_cast<u32>(i));
        }
        if (b.triangles.size() >= BATCH_TRIANGLES) submit();
    }

    // Fills the frame buffer after what is binned, as the tiles come to it.
    void fill(GXColor colour, u32 depth) {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mBatches[mFilling].triangles.empty()) submit();
        Batch& b = mBatches[mFilling];
        b.fill = true, b.fillColour = colour, b.fillDepth = depth & GX_DEPTH_MAX;
    }

    void copy(const GXHostState& state, bool display, u32 dest, bool clear) override {
        std::lock_guard<std::mutex> lock(mLock);
        finish();
        GXRasterCopy(state, display, dest, clear);
    }

    void invalidateTextures() override {
        std::lock_guard<std::mutex> lock(mLock);
        finish();
        GXRasterDropTextures();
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
        finish();
        mWorkers = count ? count : std::max(1u, std::thread::hardware_concurrency());
    }
    u32 workers() {
        std::lock_guard<std::mutex> lock(mLock);
        return mWorkers;
    }

private:
    // Hands the batch being filled to the workers, then readies the next
    // slot, drawing alongside them while its batch is still being drawn.
    void submit() {
        Batch& b = mBatches[mFilling];
        if (b.triangles.empty() && !b.fill) {
            b.draws.clear();
            return;
        }
        // The calling thread is one of the workers: it draws whenever it
        // would otherwise wait, and alone when there is one.
        const u32 threads = mWorkers - 1;
        if (mThreads.size() != threads) resize(threads);
        // Fullest tiles first, so that the last tiles of a frame are short.
        u32 order[GX_RASTER_TILES], n = 0;
        for (u32 tile = 0; tile < GX_RASTER_TILES; ++tile)
            if (b.fill || !b.bins[tile].empty()) order[n++] = tile;
        std::stable_sort(order, order + n, [&b](u32 x, u32 y) { return b.bins[x].size() > b.bins[y].size(); });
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

    // Draws everything binned and waits for it.
    void finish() {
        submit();
        help([&] { return mUndrawn == 0; });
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
            if (b.fill) Fill(tile, b.fillColour, b.fillDepth);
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

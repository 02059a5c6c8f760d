// The rasteriser as a back end: primitives are set up as they arrive and
// binned by the tiles they touch, in batches; a pool of workers draws one
// batch's bins while the next is set up, each worker taking whole tiles
// until none is left, so each pixel sees its primitives in order whatever
// the count. Copies, clears, peeks and host
// reads first finish what is binned.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "host/gx/GXRasterInternal.h"

namespace {

// Host threads outside the simulation: they only draw pixels.
class Pool {
public:
    ~Pool() { resize(0); }

    // Starts job(k) for k < count on count threads, once the job before has
    // finished; one job runs on the calling thread, finished on return. The
    // job must live until `wait` returns.
    void start(u32 count, const std::function<void(u32)>* job) {
        wait();
        if (count <= 1) {
            (*job)(0);
            return;
        }
        if (mThreads.size() != count) resize(count);
        std::lock_guard<std::mutex> lock(mLock);
        mJob = job;
        mPending = count;
        ++mGeneration;
        mWake.notify_all();
    }

    // Waits until the job started last has finished on every thread.
    void wait() {
        std::unique_lock<std::mutex> lock(mLock);
        mDone.wait(lock, [&] { return mPending == 0; });
        mJob = nullptr;
    }

private:
    void resize(u32 count) {
        {
            std::lock_guard<std::mutex> lock(mLock);
            mStop = true;
            mWake.notify_all();
        }
        for (std::thread& t : mThreads) t.join();
        mThreads.clear();
        mStop = false;
        // New threads wait for the next job, not one an earlier pool ran.
        for (u32 k = 0; k < count; ++k) mThreads.emplace_back([this, k, seen = mGeneration] { work(k, seen); });
    }

    void work(u32 k, u64 seen) {
        std::unique_lock<std::mutex> lock(mLock);
        for (;;) {
            mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
            if (mStop) return;
            seen = mGeneration;
            const std::function<void(u32)>* job = mJob;
            lock.unlock();
            (*job)(k);
            lock.lock();
            if (--mPending == 0) mDone.notify_all();
        }
    }

    std::mutex mLock;
    std::condition_variable mWake, mDone;
    std::vector<std::thread> mThreads;
    const std::function<void(u32)>* mJob = nullptr;
    u32 mPending = 0;
    u64 mGeneration = 0;
    bool mStop = false;
};

// Triangles set up and binned, with the draws they use: the workers draw
// one batch while the next is set up.
struct Batch {
    std::vector<GXRasterDraw> draws;
    std::vector<GXRasterTriangle> triangles;
    std::vector<u32> bins[GX_RASTER_TILES];
    // The tiles with work, fullest first, and the next one to take: a
    // worker that finishes early takes another rather than waiting.
    std::vector<u32> order;
    std::atomic<u32> next{0};

    void clear() {
        for (auto& bin : bins) bin.clear();
        triangles.clear();
        draws.clear();
        order.clear();
    }

    // Draws the tiles no worker has taken yet, each whole: a tile's pixels
    // see its triangles in order, on whichever worker takes it.
    void draw() {
        for (u32 i = next++; i < order.size(); i = next++)
            for (u32 t : bins[order[i]]) GXRasterDrawTile(triangles[t], draws[triangles[t].draw], order[i]);
    }
};

// Triangles a batch holds before it goes to the workers, and cached
// textures kept before they are all dropped.
constexpr size_t BATCH_TRIANGLES = 4096;
constexpr u32 MAX_TEXTURES = 512;

class Rasteriser final : public GXHostBackEnd {
public:
    void drawPrimitive(const GXHostState& state, const GXHostPrimitive& primitive) override {
        std::lock_guard<std::mutex> lock(mLock);
        if (GXRasterTextureCount() > MAX_TEXTURES) {
            finish();
            GXRasterDropTextures();
        }
        Batch& b = *mFilling;
        const u32 draw = static_cast<u32>(b.draws.size());
        b.draws.emplace_back();
        GXRasterDrawFor(state, &b.draws.back());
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
    // Hands the batch being filled to the workers once they have drawn the
    // one before; the batches take turns.
    void submit() {
        if (mFilling->triangles.empty()) {
            mFilling->draws.clear();
            return;
        }
        mPool.wait();
        if (mDrawing) mDrawing->clear();
        mDrawing = mFilling;
        mFilling = mFilling == &mBatches[0] ? &mBatches[1] : &mBatches[0];
        Batch* b = mDrawing;
        for (u32 tile = 0; tile < GX_RASTER_TILES; ++tile)
            if (!b->bins[tile].empty()) b->order.push_back(tile);
        std::stable_sort(b->order.begin(), b->order.end(),
                         [b](u32 x, u32 y) { return b->bins[x].size() > b->bins[y].size(); });
        b->next = 0;
        mJob = [b](u32) { b->draw(); };
        mPool.start(mWorkers, &mJob);
    }

    // Draws everything binned and waits for it.
    void finish() {
        submit();
        mPool.wait();
        if (mDrawing) mDrawing->clear();
        mDrawing = nullptr;
    }

    std::mutex mLock;
    u32 mWorkers = std::max(1u, std::thread::hardware_concurrency());
    Pool mPool;
    Batch mBatches[2];
    Batch* mFilling = &mBatches[0];
    Batch* mDrawing = nullptr;  // with the workers, or drawn and not yet cleared
    std::function<void(u32)> mJob;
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

void GXHostEfbFill(GXColor colour, u32 depth) {
    Instance().finished([&] {
        std::fill(std::begin(GXRasterFrame().colour), std::end(GXRasterFrame().colour), colour);
        std::fill(std::begin(GXRasterFrame().depth), std::end(GXRasterFrame().depth), depth & GX_DEPTH_MAX);
    });
}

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

// The body shop's undo history: count and memory limits, failed commands,
// the redo stack, and a paint stroke restored byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frontend/undo/CommandExecutor.h"
#include "frontend/undo/UndoCommands.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"

namespace {

// A command that records its life in a shared log.
struct Probe : AbstractCommand {
    // With the defaults a probe costs 16 bytes and succeeds; a test passes a larger mem to reach
    // the memory limit, or false for ok to play a command that fails.
    Probe(std::vector<int>& log, int id, int mem = 16, bool ok = true) : log(log), id(id), mem(mem), ok(ok) {}
    // Locals die in reverse order, so the tests declare the vector before the executor: a probe
    // deleted along with the executor still has a log to write to.
    ~Probe() override { log.push_back(-id); }
    bool Execute() override { return ok; }
    bool Unexecute() override { return undoOk; }
    int GetMemUsage() override { return mem; }
    std::vector<int>& log;  // deleted ids, negated
    int id, mem;
    bool ok;
    // Not a constructor argument: a test keeps the probe's pointer and flips this while the
    // executor holds it.
    bool undoOk = true;
};

TEST(CommandExecutorTest, TheTwentyFirstCommandDropsTheOldest)
{
    std::vector<int> deleted;
    CommandExecutor executor;
    for (int i = 1; i <= 21; ++i) EXPECT_TRUE(executor.ExecuteCommand(new Probe(deleted, i)));
    EXPECT_EQ(executor.mNumCommand, 20);
    EXPECT_EQ(deleted, std::vector<int>{-1});
    // An empty executor already counts 48 bytes, so twenty probes of 16 make 48 + 320 = 368.
    EXPECT_EQ(executor.mMemoryUsage, 48 + 20 * 16);
    // Index 0 is the newest command; with id 1 gone the oldest left is id 2, at index 19.
    EXPECT_EQ(static_cast<Probe*>(executor.mCommandStack[0])->id, 21);
    EXPECT_EQ(static_cast<Probe*>(executor.mCommandStack[19])->id, 2);
}

TEST(CommandExecutorTest, FourMebibytesHoldThreeOneMebibyteStrokes)
{
    std::vector<int> deleted;
    CommandExecutor executor;
    // Four strokes would come to 48 + 4 x 1048584 = 4194384 bytes, 80 over 4 MiB (4194304), so the
    // fourth pushes out the first.
    for (int i = 1; i <= 4; ++i) executor.ExecuteCommand(new Probe(deleted, i, 0x100000 + 8));
    EXPECT_EQ(executor.mNumCommand, 3);
    EXPECT_EQ(deleted, std::vector<int>{-1});
    EXPECT_EQ(executor.mMemoryUsage, 48 + 3 * (0x100000 + 8));
}

TEST(CommandExecutorTest, AFailedCommandIsDeletedAndLeavesBothStacks)
{
    std::vector<int> deleted;
    CommandExecutor executor;
    executor.ExecuteCommand(new Probe(deleted, 1));
    executor.ExecuteCommand(new Probe(deleted, 2));
    // Puts probe 2 on the redo stack, so the failing command meets one entry on each stack and
    // must disturb neither.
    ASSERT_TRUE(executor.Undo());
    EXPECT_FALSE(executor.ExecuteCommand(new Probe(deleted, 3, 16, false)));
    EXPECT_EQ(deleted, std::vector<int>{-3});
    EXPECT_EQ(executor.mNumCommand, 1);
    EXPECT_TRUE(executor.HasRedo());

    // A successful one empties the redo stack.
    EXPECT_TRUE(executor.ExecuteCommand(new Probe(deleted, 4)));
    EXPECT_EQ(deleted, (std::vector<int>{-3, -2}));
    EXPECT_FALSE(executor.HasRedo());
    EXPECT_EQ(executor.mNumCommand, 2);
}

TEST(CommandExecutorTest, UndoMovesTheTopCommandUnlessItRefuses)
{
    std::vector<int> deleted;
    CommandExecutor executor;
    EXPECT_FALSE(executor.Undo());
    EXPECT_EQ(executor.mMemoryUsage, 48);

    executor.ExecuteCommand(new Probe(deleted, 1, 100));
    auto* top = new Probe(deleted, 2, 200);
    executor.ExecuteCommand(top);
    top->undoOk = false;
    EXPECT_FALSE(executor.Undo());
    EXPECT_EQ(executor.mNumCommand, 2);
    EXPECT_FALSE(executor.HasRedo());

    top->undoOk = true;
    EXPECT_TRUE(executor.Undo());
    EXPECT_EQ(executor.mNumCommand, 1);
    // Only the undo stack counts towards the usage: the 200 bytes left with the command that moved
    // to the redo stack.
    EXPECT_EQ(executor.mMemoryUsage, 48 + 100);
    EXPECT_EQ(executor.mRedoCommandStack[0], top);
    EXPECT_TRUE(executor.Undo());
    EXPECT_EQ(executor.mRedoCommandStack[1], top);  // most recently undone first
    EXPECT_TRUE(deleted.empty());

    executor.ExecuteCommand(new Probe(deleted, 3, 300));
    executor.Reset();
    EXPECT_EQ(executor.mMemoryUsage, 48);
    EXPECT_EQ(executor.mNumCommand, 0);
    EXPECT_FALSE(executor.HasRedo());
    // Executing probe 3 emptied the redo stack of probes 1 and 2, and Reset deleted probe 3
    // itself.
    EXPECT_EQ(deleted.size(), 3u);
}

// The canvas as the front end has it, on plain memory.
class PaintCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSaved = CarPaintBG;
        mCanvas = TextureInfo{};
        mPixels.assign(0x100000, 0);
        // The bytes run 3, 10, 17 and so on; as 7 is odd, any 256 neighbours all differ, so bytes
        // restored slightly out of place would show.
        for (size_t i = 0; i < mPixels.size(); ++i) mPixels[i] = static_cast<unsigned char>(i * 7 + 3);
        mCanvas.ImageData = mPixels.data();
        mCanvas.BaseImageSize = static_cast<int>(mPixels.size());
        CarPaintBG = &mCanvas;
    }
    void TearDown() override { CarPaintBG = mSaved; }
    TextureInfo* mSaved = nullptr;
    TextureInfo mCanvas{};
    std::vector<unsigned char> mPixels;
};

TEST_F(PaintCanvasTest, UndoingAStrokeRestoresTheCanvasExactly)
{
    const std::vector<unsigned char> before = mPixels;
    CommandExecutor executor;
    auto* stroke = new CommandPaint;
    EXPECT_EQ(stroke->GetMemUsage(), 0x100000 + 8);
    ASSERT_TRUE(executor.ExecuteCommand(stroke));
    std::memset(mPixels.data() + 1000, 0xEE, 5000);  // the stroke
    // The last byte is changed as well, so a copy that stops short of the canvas's end would fail
    // the comparison.
    mPixels.back() = 0x11;
    ASSERT_TRUE(executor.Undo());
    EXPECT_TRUE(mPixels == before);
    EXPECT_EQ(executor.mMemoryUsage, 48);

    // A second execution keeps the first copy.
    CommandPaint again;
    ASSERT_TRUE(again.Execute());
    // Byte 0 goes from 3 to 252. Had the second Execute copied the canvas afresh, Unexecute would
    // put back 252 and the comparison below would fail.
    mPixels[0] ^= 0xFF;
    ASSERT_TRUE(again.Execute());
    ASSERT_TRUE(again.Unexecute());
    EXPECT_TRUE(mPixels == before);
}

TEST_F(PaintCanvasTest, AStrokeNeverDoneHasNothingToUndo)
{
    CommandPaint stroke;
    EXPECT_FALSE(stroke.Unexecute());
    CarPaintBG = nullptr;  // no front end canvas: nothing to save
    CommandExecutor executor;
    // The executor deletes a command that fails, so the test has nothing to free; TearDown puts
    // the global canvas pointer back.
    EXPECT_FALSE(executor.ExecuteCommand(new CommandPaint));
    EXPECT_EQ(executor.mNumCommand, 0);
}

}  // namespace

// The buffered host stream and the audio profiler's stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devlink/HIOStreamWriter.h"
#include "devlink/QVAudioProfileStreamWriter.h"
#include "devlink/ScratchOutput.h"

namespace {

constexpr unsigned int kBufferSize = 8192;  // flush threshold 4096

class HostStreamTest : public ::testing::Test {
protected:
    ScratchOutput mOut;
    std::vector<unsigned char> mBuffer = std::vector<unsigned char>(kBufferSize + 16, 0xEE);
};

TEST_F(HostStreamTest, BytesReachTheFileAtTheThresholdAndAtStop)
{
    HIOStreamWriter writer("stream.bin", mBuffer.data(), kBufferSize);
    writer.Start();
    const std::string filler(4095, 'a');
    writer.WriteData(filler.data(), static_cast<unsigned int>(filler.size()));
    writer.WriteByte('b');  // 4096 buffered: the flush comes before the next write
    EXPECT_TRUE(ScratchOutput::Blocks().empty());
    writer.WriteByte('c');
    writer.WriteByte('d');
    EXPECT_EQ(writer.mBufPos, 2u);
    writer.Stop();
    const std::string file = ScratchOutput::Read("stream.bin");
    EXPECT_EQ(file, filler + "bcd");
    // The buffer's last 16 bytes past its size are never touched.
    EXPECT_EQ(mBuffer[kBufferSize], 0xEE);
}

TEST_F(HostStreamTest, ByteOrderAndCountedStrings)
{
    HIOStreamWriter writer("order.bin", mBuffer.data(), kBufferSize);
    writer.Start();
    const unsigned char four[4] = {1, 2, 3, 4};
    const unsigned char two[2] = {5, 6};
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    writer.Write4Bytes(four);
    writer.WriteWord(two);
    writer.Write8Bytes(eight);
    writer.Write(0x0A0B0C0Dul);
    const std::string text(300, 'x');
    writer.WriteBinaryString(text.c_str());
    writer.WriteBinaryString(nullptr);  // length byte 0xFF, no characters
    writer.Stop();
    const std::string expected = std::string("\x04\x03\x02\x01\x06\x05\x08\x07\x06\x05\x04\x03\x02\x01", 14) +
                                 "\x0D\x0C\x0B\x0A" + std::string(1, char(44)) + text + "\xFF";
    EXPECT_EQ(ScratchOutput::Read("order.bin"), expected);
    EXPECT_EQ(HIOStreamWriter::GetLength(nullptr), -1);
}

TEST_F(HostStreamTest, AWriteLongerThanTheHeadroomStaysInTheBuffer)
{
    HIOStreamWriter writer("long.bin", mBuffer.data(), kBufferSize);
    writer.Start();
    const std::string filler(4000, 'a');
    writer.WriteChars(filler.c_str());
    const std::string longText(9000, 'z');  // beyond the buffer's end
    writer.WriteChars(longText.c_str());
    writer.Stop();
    EXPECT_EQ(ScratchOutput::Read("long.bin"), filler + longText);
    EXPECT_EQ(mBuffer[kBufferSize], 0xEE);
}

TEST_F(HostStreamTest, AudioProfileWritesTheConsoleOrder)
{
    QVAudioProfileStreamWriter writer("profile.bin", mBuffer.data(), kBufferSize);
    writer.Start();
    const unsigned char four[4] = {1, 2, 3, 4};
    writer.Write4Bytes(four);
    writer.WriteMetric(0x11223344u);
    writer.WriteMetric(1.0);
    writer.WriteElement("ab", 7);
    EXPECT_EQ(writer.GetLength("abc"), 0);
    writer.Stop();
    const std::string expected = std::string("\x01\x02\x03\x04\x11\x22\x33\x44\x3F\xF0\0\0\0\0\0\0", 16) + "\x07\x02" "ab";
    EXPECT_EQ(ScratchOutput::Read("profile.bin"), expected);
}

TEST_F(HostStreamTest, AFailedLinkIsFatal)
{
    EXPECT_DEATH(
        {
            HIOHostSetEnabled(false);
            HIOStreamWriter writer("none.bin", mBuffer.data(), kBufferSize);
        },
        "Opening a link to the PC File Writer failed");
}

}  // namespace

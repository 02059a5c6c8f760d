// Tests of the big numbers, the RSA transform and the save signature.
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>

#include "core/crypto/BigNum.h"
#include "core/crypto/DigitalSig.h"
#include "core/crypto/RSA.h"

namespace {

// Compares the arithmetic with results worked out independently, from single limbs up to whole
// signatures. Numbers are written as hexadecimal text, turned into 64-byte blocks with the least
// significant byte first, and passed through the 512-bit transform. The division tests instead
// multiply back or use operands whose quotient is known. The signing key is a process-wide
// setting, so the test that changes it must restore the default before it ends.
typedef std::array<u8, 64> Block;

// A number written in hexadecimal, most significant digit first, as a block.
Block FromHex(const std::string& hex)
{
    Block block{};
    int byte = 0;
    // Walks back from the end of the text, two digits to a byte; an odd count leaves one digit for
    // the last byte. "10001" gives 01, 00, 01. Unfilled bytes stay zero, and digits beyond 64
    // bytes are dropped.
    for (int i = int(hex.size()); i > 0 && byte < 64; i -= 2, ++byte) {
        const std::string pair = hex.substr(i >= 2 ? i - 2 : 0, i >= 2 ? 2 : 1);
        block[byte] = u8(std::stoul(pair, nullptr, 16));
    }
    return block;
}

Block Transform(const Block& text, const Block& modulus, const Block& exponent)
{
    Block out{};
    // The modulus comes before the exponent here. All three are blocks of the same type, so
    // swapping them would still compile.
    RSA<512>::Transform(text.data(), modulus.data(), exponent.data(), out.data());
    return out;
}

// The adjacent literals join into one string, most significant digit first, as FromHex expects.
const char kModulus[] =
    "b1074705b777814cf2ccb0cb7c8b0c49b203c1888004c2f8388832507da3e17c2f2e7f26f5768c2d50a668773d848f071910e2b89a083ca6b"
    "252fc1bcb50169d";

}  // namespace

TEST(RSA, TransformMatchesExactArithmetic)
{
    // Expected values from Python's pow(text, exponent, modulus).
    struct Case {
        // The fields run text, exponent, modulus, result, which is not the argument order of
        // Transform; the loop below reorders them.
        const char* text;
        const char* exponent;
        const char* modulus;
        const char* result;
    };
    // Each case aims at a different path through the reduction. The result of 0 is exact: that
    // text is even and its modulus is a power of two, so so large a power contains every factor of
    // two the modulus has.
    const Case cases[] = {
        {"2", "10001", kModulus,
         "aec3efcd81af9fc04ad9602fc9c398c871e9b61d96c5253dd316c8fe8b522b06d435ec9b940e97dae229dd93191d19c0b451f10803e5cc"
         "f6e24e771cc4b4b81d"},
        {"1b7b3ae681e74ef5e8e25d940ed904759531985d5d9dc9f81818e811892f902bd23f0824128b2f330c5c7fd0a6a3a4506513270e269e0d"
         "37f2a74de452e6b438",
         "8da8b0299fed8e575ff77205f34c6571d7746ffae5ce69a22dc2b6d878219abdeb5e57dfa6eb68363f6128d5f4ddde5c4f87e0d0cb79ff"
         "f7bf1f003ce96b8b01",
         kModulus,
         "219b49fc1add100d91028a3565e3d553e6f4206f5ce25a4b2236588855d2bfcf168de74b6da0221b427dc36c5d92ede88082c4dcd61fe0"
         "791220b180b9ce9c0d"},
        // A text above the modulus.
        {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
         "ffffffffffffffffff",
         "3", kModulus,
         "3137a0fa2b66412e9347588354366b8c64f829c497101402f7e5a7bf475c20b5622beb88bc8354a29e133f90b733b783c888b3236e0574"
         "c4731295e47e52522d"},
        // A one-limb modulus.
        {"a170b33839263059f28c105d1fb17c2390c192cfd3ac94af0f21ddb66cad4a268d116ece1738f7d93d9c172411e20b8f6b0d549b6f0367"
         "5a1600a35a099950d8",
         "6b4cb2424a23d5962217beaddbc496cb8e81973e0becd7b03898d190f9ebdacc0cb1e29c658cda1495e60af593bd04cf0fd630f1f29d0d"
         "a9953f48f1a09f76b5",
         "fff1", "1ad2"},
        // A modulus whose top limb is 1: the division normalises the most.
        {"18f135d25f557203301850c5a38fd547923a736994e3bf911a61dbe22e44158bae97ba94d0eda82f8f6d05584ef8aa38922766581e27a1"
         "c08a6a63ec24ede6a4",
         "ec66a78795e761d17731af10506bf2efc6f877186d76b07e881ed162ae2eb1547f15052434b9b5df9e7769b10f4205b4907a70c31012f0"
         "37b64ce4228c38fb29",
         "1000000000000000000000000000000000000000000000000000000000000000000000000001",
         "5abe6aad3cef9ffbc2147bd401a6c6b2254fa04aab1599f93e88add63f82eee46c604370624"},
        {"57ee05cde00902c77ebff206867347214cdd2055930d6eaf14f4733f3e7d1bfbc7a2ea20b2f14c942e05319acb5c74273f98e2774cbd87"
         "ad5c90a9587403e430",
         "6bf46c697d2caf82eeeacbe226e875555790f82ec1d3fcff2a3af4d46b0a18e8830e07bc1e398f1012bd4acefaecbd389be4bcfc49b64a"
         "0872e6cc3ababced20",
         "800000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000",
         "0"},
        {"b1fe571242425051c1ccd17f9acae01f5057ca02135e92b1d3f28ede0d7ac3baea9e13deef86ab1031d0f646e1f40a097c97",
         "98289fcd59a54a7b",
         "b394fb36bb2d420f0f88080b10a3d6b2aa05e11ab2715945795e8229451abd81f1d69ed617f5e837d70820fe119a72d174c9df6acc011c"
         "dd9474031b7f26144b",
         "218ae09ae6fbe436d9cfd0e2dd7f335fd3b8cb37441f7706f92b56a5cb2dae53e49fbd643e7df4d812fd5b46339e72d4c577d644ff99ab"
         "8b691f741ec66eb69a"},
        // Every exponent bit set.
        {"7631a992f0ce583505c6af0758d5563dab2cd31ee315128862c33a4fb774eb5248db40af72158370d269a9a5ae658f33fe3b890b93f448"
         "b3a5aa3c814f426dcb",
         "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
         "ffffffffffffffffff",
         "370f17a3007e62aa0a1df9fd789c6539382b0537e65affb229", "7e996fade5c367bd403f2a908e022d81f24537c4d0d24aaf0"},
    };
    for (const Case& c : cases) {
        // Whole blocks are compared, so the bytes above a short result must be zero too. EXPECT
        // lets the remaining cases run after a failure, and the message says which one it was.
        EXPECT_EQ(Transform(FromHex(c.text), FromHex(c.modulus), FromHex(c.exponent)), FromHex(c.result))
            << c.text << " ^ " << c.exponent;
    }
}

TEST(RSA, ExponentsOneAndZeroAndTheModulusItself)
{
    const Block modulus = FromHex(kModulus);
    const Block text = FromHex("123456789abcdef0fedcba9876543210");
    // The text is shorter than the modulus, so the first power comes back unreduced.
    EXPECT_EQ(Transform(text, modulus, FromHex("1")), text);
    // The zeroth power is 1, the value the result has before any exponent bit is applied.
    EXPECT_EQ(Transform(text, modulus, FromHex("0")), FromHex("1"));
    // A text equal to the modulus must reduce to 0, not stay as it is; this catches a comparison
    // that is off by one at equality.
    EXPECT_EQ(Transform(modulus, modulus, FromHex("1")), Block{});
    EXPECT_EQ(Transform(modulus, modulus, FromHex("10001")), Block{});

    // The destination may be the text's own buffer.
    Block inPlace = FromHex("2");
    // Output overwrites the input buffer, so the transform must have finished reading the text
    // before it stores the result. The next line compares this with a run that uses separate
    // buffers.
    RSA<512>::Transform(inPlace.data(), modulus.data(), FromHex("10001").data(), inPlace.data());
    EXPECT_EQ(inPlace, Transform(FromHex("2"), modulus, FromHex("10001")));
}

TEST(BigNum, DivisionByOneLimbAndByHalfTheDividend)
{
    BigNum<1024> dividend, divisor, quotient, remainder;
    // Limbs are 16 bits, least significant first, so the dividend is 0x1234 * 2^48 + 5, with a run
    // of zero limbs between the two set ones.
    dividend.mLimb[3] = 0x1234;
    dividend.mLimb[0] = 0x0005;
    divisor.Set(7u);
    BigNum<1024>::DoDivision(dividend, divisor, quotient, remainder);
    // dividend = 7 q + r with r < 7: check by multiplying back.
    BigNum<1024> back = quotient;
    // Mul and Sub work in place, so the copies keep quotient and dividend intact for the
    // comparisons.
    back.Mul(divisor);
    BigNum<1024> diff = dividend;
    diff.Sub(back);
    // A remainder below the divisor, together with the identity checked next, fixes the quotient
    // uniquely; neither check is enough alone.
    EXPECT_LT(remainder.Compare(divisor), 0);
    EXPECT_EQ(diff.Compare(remainder), 0);

    // A dividend of exactly twice a many-limb divisor.
    BigNum<1024> big;
    // The cast keeps the low 16 bits: i = 1 gives 0x13C6E, stored as 0x3C6E. The twentieth limb is
    // not zero, so the divisor really is 320 bits wide.
    for (int i = 0; i < 20; ++i) big.mLimb[i] = u16(0x9E37 * (i + 1));
    BigNum<1024> twice = big;
    twice.Mul(BigNum<1024>(2u));
    BigNum<1024>::DoDivision(twice, big, quotient, remainder);
    // A quotient estimated one too low would appear here as 1, with a remainder equal to the
    // divisor.
    EXPECT_EQ(quotient.Compare(BigNum<1024>(2u)), 0);
    EXPECT_EQ(remainder.Compare(BigNum<1024>(0u)), 0);

    // The short division of the working size.
    BigNum<1040> wide(0x10005u), q;
    u16 r = 0;
    BigNum<1040>::DoDivision(wide, 3, q, r);
    EXPECT_EQ(q.Compare(BigNum<1040>(0x5557u)), 0);
    EXPECT_EQ(r, 0);
}

TEST(BigNum, BytesLimbsAndBits)
{
    // An odd byte count leaves the last limb half filled: 0xAB becomes 0x00AB.
    const u8 bytes[3] = {0x34, 0x12, 0xAB};
    const BigNum<512> n(bytes, 3);
    EXPECT_EQ(n.mLimb[0], 0x1234);
    EXPECT_EQ(n.mLimb[1], 0x00AB);
    EXPECT_EQ(n.GetLimbsUsed(), 2);
    EXPECT_TRUE(n.IsBitSet(2));
    // Index 512 is the first past the end and reads as clear.
    EXPECT_FALSE(n.IsBitSet(512));
    // Zero still counts as one limb, so code that uses the top limb's index never gets -1.
    EXPECT_EQ(BigNum<512>().GetLimbsUsed(), 1);

    BigNum<1024> wide;
    // A 512-bit number has 32 limbs, so limb 40 has no place in it. Set drops the excess without
    // saturating, which leaves 0.
    wide.mLimb[40] = 7;
    BigNum<512> cut;
    cut.Set(wide);
    EXPECT_EQ(cut.Compare(BigNum<512>()), 0);
}

TEST(DigitalSig, MatchesTheReferenceAndIsStable)
{
    DigitalSig a, b;
    ASSERT_TRUE(a.Calculate("abc", 3));
    // The MD5 chain of "abc" raised to the built-in exponent, from Python.
    const Block expected = FromHex("2169353c41125f8277c8c98cf1839938");
    // Only the low 16 bytes are compared. FromHex puts the last pair of digits first, so mBytes[0]
    // must be 0x38.
    EXPECT_TRUE(std::equal(a.mBytes, a.mBytes + 16, expected.begin())) << "reference";
    ASSERT_TRUE(b.Calculate("abc", 3));
    EXPECT_TRUE(a == b);
}

TEST(DigitalSig, EveryByteCounts)
{
    std::vector<u8> data(300);
    // The cast wraps modulo 256, giving bytes that vary along the whole buffer.
    for (size_t i = 0; i < data.size(); ++i) data[i] = u8(i * 31);
    DigitalSig base;
    ASSERT_TRUE(base.Calculate(data.data(), int(data.size())));
    // MD5 works in 64-byte blocks, so these positions reach the first block, the third (150) and
    // the final partial one (299).
    for (size_t i : {size_t(0), size_t(1), size_t(150), data.size() - 1}) {
        std::vector<u8> changed = data;
        // One flipped bit is the smallest change the signature has to notice.
        changed[i] ^= 1;
        DigitalSig other;
        ASSERT_TRUE(other.Calculate(changed.data(), int(changed.size())));
        EXPECT_FALSE(other == base) << i;
    }
    DigitalSig lastDiffers = base;
    // Only the top bit of byte 15 changes, so a comparison that stops early would miss it.
    lastDiffers.mBytes[15] ^= 0x80;
    EXPECT_FALSE(lastDiffers == base);
}

TEST(DigitalSig, EmptyDataIsRefused)
{
    DigitalSig sig;
    // A non-zero byte is planted so that the last check can tell a cleared signature from an
    // untouched one.
    sig.mBytes[3] = 9;
    EXPECT_FALSE(sig.Calculate("abc", 0));
    EXPECT_FALSE(sig.Calculate(nullptr, 4));
    EXPECT_FALSE(sig.Calculate("abc", -3));
    // After a refusal the old bytes are gone, so a caller that ignores the return value does not
    // keep a stale signature.
    EXPECT_EQ(sig.mBytes[3], 0);
}

TEST(DigitalSig, KeyIsASettingWithTheBuiltInDefault)
{
    DigitalSig builtIn, other, again;
    ASSERT_TRUE(builtIn.Calculate("save", 4));
    const Block modulus = FromHex("fff1");
    // A modulus of 1 is refused: everything reduces to 0 under it, so all data would share one
    // signature.
    EXPECT_FALSE(SaveSignatureSetKey(FromHex("1").data(), SIGKEY_EXP));
    // The key applies to signatures calculated from now on; builtIn keeps the bytes it already
    // has.
    ASSERT_TRUE(SaveSignatureSetKey(modulus.data(), FromHex("3").data()));
    ASSERT_TRUE(other.Calculate("save", 4));
    EXPECT_FALSE(other == builtIn);
    // Two null pointers select the built-in key again. Without this call the replacement would
    // stay in force for later tests in the same process.
    SaveSignatureSetKey(nullptr, nullptr);
    ASSERT_TRUE(again.Calculate("save", 4));
    EXPECT_TRUE(again == builtIn);
}

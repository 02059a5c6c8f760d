// Tests of the factories and of the owning element container.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/com/UCOMFactory.h"
#include "core/utl/UContainer.h"

namespace {

std::vector<int> gDeleted;

// A product family keyed by class name; the parameter is stored in the product.
struct Part : UCOM::Factory<int, Part, UCrc32> {
    int kind;
    int param;
    Part(int k, int p) : kind(k), param(p) {}
    virtual ~Part() { gDeleted.push_back(kind); }
    static void Destroy(Part* part)
    {
        if (part) delete part;
    }
};

struct Wheel : Part {
    explicit Wheel(int p) : Part(1, p) {}
    static Part* Construct(int p) { return new Wheel(p); }
};
struct Spoke : Part {
    explicit Spoke(int p) : Part(2, p) {}
    static Part* Construct(int p) { return new Spoke(p); }
};
struct WheelMk2 : Part {
    explicit WheelMk2(int p) : Part(3, p) {}
    static Part* Construct(int p) { return new WheelMk2(p); }
};
// A product whose constructor declines to build.
struct Ghost : Part {
    static Part* Construct(int) { return nullptr; }
};

// Registered during static initialisation, in source order.
Part::Prototype _Wheel("Wheel", Wheel::Construct);
Part::Prototype _Spoke("Spoke", Spoke::Construct);
Part::Prototype _Ghost("Ghost", Ghost::Construct);

// A factory keyed by plain numbers.
struct Tone : UCOM::Factory<int, Tone, unsigned int> {
    int param;
    explicit Tone(int p) : param(p) {}
    static Tone* Construct(int p) { return new Tone(p); }
};
Tone::Prototype _Tone(7u, Tone::Construct);

TEST(UCOMFactory, NewestPrototypeWinsAndUnknownKeysGiveNull)
{
    EXPECT_EQ(Part::Prototype::mHead(), &_Ghost);  // the chain runs newest first
    EXPECT_EQ(_Spoke.mTail, &_Wheel);

    Part* wheel = Part::CreateInstance("Wheel", 10);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->kind, 1);
    EXPECT_EQ(wheel->param, 10);
    Part* spoke = Part::CreateInstance("Spoke", 11);
    ASSERT_NE(spoke, nullptr);
    EXPECT_EQ(spoke->kind, 2);
    EXPECT_EQ(Part::CreateInstance("Axle", 0), nullptr);
    EXPECT_EQ(Part::CreateInstance("Ghost", 0), nullptr);  // the constructor's null comes back unchanged

    // A later registration of a key shadows the earlier one while it lives;
    // one that goes leaves the chain wherever it is in it.
    Part* mk2 = nullptr;
    {
        std::optional<Part::Prototype> older(std::in_place, "Wheel", WheelMk2::Construct);
        Part::Prototype newer("Axle", Spoke::Construct);
        mk2 = Part::CreateInstance("Wheel", 12);
        ASSERT_NE(mk2, nullptr);
        EXPECT_EQ(mk2->kind, 3);
        older.reset();
        EXPECT_EQ(newer.mTail, &_Ghost);
        Part* axle = Part::CreateInstance("Axle", 0);
        EXPECT_NE(axle, nullptr) << "the newer one stays";
        delete axle;
    }
    EXPECT_EQ(Part::Prototype::mHead(), &_Ghost);
    Part* again = Part::CreateInstance("Wheel", 13);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->kind, 1);
    delete again;

    Tone* tone = Tone::CreateInstance(7u, 5);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->param, 5);
    EXPECT_EQ(Tone::CreateInstance(8u, 5), nullptr);
    delete tone;
    delete wheel;
    delete spoke;
    delete mk2;
}

TEST(UContainer, BuildsDestroysAndOwnsItsElements)
{
    gDeleted.clear();
    Part stranger(9, 0);
    {
        UTL::Collections::Container<Part> parts;
        Part* spoke = parts.BuildElement("Spoke", 1);
        ASSERT_NE(spoke, nullptr);
        EXPECT_EQ(spoke->param, 1);
        EXPECT_EQ(parts.BuildElement("Axle", 2), nullptr);   // unknown key
        EXPECT_EQ(parts.BuildElement("Ghost", 2), nullptr);  // constructor declined
        EXPECT_EQ(parts.GetElements().size(), 1u);
        Part* spoke2 = parts.BuildElement("Spoke", 3);
        Part* spoke3 = parts.BuildElement("Spoke", 4);
        ASSERT_EQ(parts.GetElements().size(), 3u);

        EXPECT_FALSE(parts.DestroyElement(stranger));  // not ours: nothing deleted
        EXPECT_TRUE(gDeleted.empty());
        EXPECT_TRUE(parts.DestroyElement(*spoke2));
        EXPECT_EQ(gDeleted, (std::vector<int>{2}));
        EXPECT_EQ(parts.GetElements().front(), spoke);
        EXPECT_EQ(parts.GetElements().back(), spoke3);
        spoke3->kind = 4;
        gDeleted.clear();
    }
    EXPECT_EQ(gDeleted, (std::vector<int>{2, 4}));  // the rest die with the container, in list order
}

}  // namespace

/*
 * Checks the read-only layout accessors over a laid-out data definition. The fixture builds the
 * two structs described below and runs layOut on the outer one. Every test then reaches elements
 * through getElementByPath or by iterating a nested StructTypeAccess. Positions come back in three
 * units: deserialized bytes, serialized bytes and serialized bits. A nested access built with an
 * item index carries the absolute starts of that item. Types, elements or positions the layout
 * could not fill answer with zeros, empty pointers and invalid accesses instead of failing.
 */
#include "layout_test_model.h"

#include <ddl/dd/struct_type_access.h>

#include <gtest/gtest.h>

#include <vector>

using namespace layout_test;
using ddl::dd::StructElementAccess;
using ddl::dd::StructTypeAccess;

namespace {

/// outer { uint8_t a; inner b[2] (alignment 4); }
/// inner { uint16_t w; uint16_t x; uint16_t y; } with alignment 2: 6 bytes
/// in both layouts, x at byte 2. b starts at byte 4 in memory and at byte 1
/// serialized.
class StructTypeAccessTest : public ::testing::Test {
protected:
    // The optional size given to addStruct is the alignment from the comment above. layOut has to
    // run after both types exist, because a struct that never passed through layOut gives an
    // invalid access, as the later tests show.
    void SetUp() override
    {
        addPredefined(model, {"uint8_t", "uint16_t"});
        addStruct(model, "inner", {El("w", "uint16_t"), El("x", "uint16_t"), El("y", "uint16_t")},
                  OptionalSize(2));
        addStruct(model, "outer", {El("a", "uint8_t"), El("b", "inner").array(2).align(4)},
                  OptionalSize(4));
        layOut(model, "outer");
    }

    // Builds a new access to the laid-out outer struct without start offsets, so every position it
    // reports is counted from outer's first byte.
    StructTypeAccess outer() const
    {
        return StructTypeAccess(model.getStructTypes().get("outer"));
    }

    DataDefinition model;
};

} // namespace

TEST_F(StructTypeAccessTest, Sizes)
{
    const StructTypeAccess access = outer();
    ASSERT_TRUE(access.isValid());
    EXPECT_EQ(access.getStructType(), model.getStructTypes().get("outer"));
    // In memory, a takes byte 0 and padding fills up to b's 4-byte alignment, then 2 items of 6
    // bytes follow: 4 + 12 = 16.
    EXPECT_EQ(access.getTypeByteSize(), 16u);
    EXPECT_EQ(access.getTypeUnalignedByteSize(), 16u);
    // The serialized size has no padding: 8 bits for a plus 2 items of 3 × 16 = 48 bits each, 104
    // bits in all.
    EXPECT_EQ(access.getTypeBitSize(), 8u + 2 * 48);
    EXPECT_FALSE(access.isDynamic());
}

TEST_F(StructTypeAccessTest, ElementByPath)
{
    struct Case {
        const char* path;
        const char* element; // nullptr: invalid access
        // The index written on the last path part; an index on an earlier part only moves the
        // positions.
        OptionalSize array_pos;
        // The expected starts, counted from outer: bytes in memory, then bytes and bits in the
        // serialized stream.
        size_t deserialized_byte_pos;
        size_t serialized_byte_pos;
        size_t serialized_bit_pos;
    };
    const OptionalSize none;
    // Worked example for b[1].x: memory 4 (b) + 1 × 6 (item) + 2 (x) = 12, serialized bytes 1 + 6
    // + 2 = 9, bits 9 × 8 = 72. Without an index, b means item 0, so b.x gives 6, 3 and 24. A
    // non-numeric index reads as 0, text after the bracket is ignored and empty parts between dots
    // are skipped. A second index, an unbalanced bracket, no name at all, a child of a data-typed
    // element, an unknown name or a slash as separator all give an invalid access.
    const Case cases[] = {
        {"b[1].x", "x", none, 12, 9, 72},
        {"b.x", "x", none, 6, 3, 24},
        {"b[0].x", "x", none, 6, 3, 24},
        {"b[1].x[0]", "x", OptionalSize(0), 12, 9, 72},
        // The index of the last part is the caller's business; the starts
        // stay those of the struct.
        {"b[1]", "b", OptionalSize(1), 4, 1, 8},
        {"b", "b", none, 4, 1, 8},
        {"a", "a", none, 0, 0, 0},
        {"a[x]", "a", OptionalSize(0), 0, 0, 0},
        {"a[1]tail", "a", OptionalSize(1), 0, 0, 0},
        {"a[2][1]", nullptr, none, 0, 0, 0},
        {"..a..", "a", none, 0, 0, 0},
        {"a]", nullptr, none, 0, 0, 0},
        {"a[", nullptr, none, 0, 0, 0},
        {"", nullptr, none, 0, 0, 0},
        {"...", nullptr, none, 0, 0, 0},
        {"a.y", nullptr, none, 0, 0, 0},
        {"b.nothing", nullptr, none, 0, 0, 0},
        {"nothing", nullptr, none, 0, 0, 0},
        {"b/x", nullptr, none, 0, 0, 0},
    };
    const StructTypeAccess access = outer();
    // Each failure message carries the path, so a broken case can be told apart inside the loop.
    for (const auto& c : cases) {
        const StructElementAccess found = access.getElementByPath(c.path);
        if (c.element == nullptr) {
            EXPECT_FALSE(found.isValid()) << c.path;
            continue;
        }
        ASSERT_TRUE(found.isValid()) << c.path;
        EXPECT_EQ(found.getElement()->getName(), c.element) << c.path;
        EXPECT_EQ(found.getArrayPos(), c.array_pos) << c.path;
        EXPECT_EQ(found.getDeserializedBytePos(), c.deserialized_byte_pos) << c.path;
        EXPECT_EQ(found.getSerializedBytePos(), c.serialized_byte_pos) << c.path;
        EXPECT_EQ(found.getSerializedBitPos(), c.serialized_bit_pos) << c.path;
    }
}

TEST_F(StructTypeAccessTest, ArrayPositionOfTheLastPart)
{
    // Item 1 of b starts at 4 + 6 = 10 bytes in memory, 1 + 6 = 7 serialized bytes and 7 × 8 = 56
    // bits; the item is chosen by the argument to each getter.
    const StructElementAccess b = outer().getElementByPath("b[1]");
    ASSERT_TRUE(b.isValid());
    EXPECT_EQ(b.getDeserializedBytePos(1), 10u);
    EXPECT_EQ(b.getSerializedBytePos(1), 7u);
    EXPECT_EQ(b.getSerializedBitPos(1), 56u);
    // Whole-array sizes are count × item size: 2 × 6 = 12 bytes and 2 × 48 = 96 bits.
    EXPECT_EQ(b.getDeserializedByteSize(), 12u);
    EXPECT_EQ(b.getDeserializedTypeByteSize(), 6u);
    EXPECT_EQ(b.getSerializedBitSize(), 96u);
    EXPECT_EQ(b.getSerializedItemBitSize(), 48u);
    EXPECT_EQ(b.getTypeOfType(), ddl::dd::TypeOfType::struct_type);
    EXPECT_EQ(b.getStructType(), model.getStructTypes().get("inner"));
    // b is struct-typed, so its data type pointer is empty.
    EXPECT_FALSE(b.getDataType());
    EXPECT_FALSE(b.isDynamic());
    EXPECT_FALSE(b.isAfterDynamic());
}

TEST_F(StructTypeAccessTest, NestedStructTypeAccess)
{
    const StructElementAccess b = outer().getElementByPath("b");

    // Without an index the positions are relative to the nested struct.
    const StructTypeAccess relative = b.getStructTypeAccess();
    ASSERT_TRUE(relative.isValid());
    EXPECT_EQ(relative.getTypeByteSize(), 6u);
    // In the relative access, x sits 2 bytes and 16 bits into inner.
    EXPECT_EQ(relative.getElementByPath("x").getDeserializedBytePos(), 2u);
    EXPECT_EQ(relative.getElementByPath("x").getSerializedBitPos(), 16u);

    // With an index they are relative to the outermost struct.
    const StructTypeAccess item = b.getStructTypeAccess(1);
    // Item 1 starts at byte 10 and bit 8 + 48 = 56, so x is at 10 + 2 = 12 bytes, 56 + 16 = 72
    // bits and 72 / 8 = 9 serialized bytes.
    EXPECT_EQ(item.getElementByPath("x").getDeserializedBytePos(), 12u);
    EXPECT_EQ(item.getElementByPath("x").getSerializedBitPos(), 72u);
    EXPECT_EQ(item.getElementByPath("x").getSerializedBytePos(), 9u);

    // A data-typed element has no struct type to access.
    EXPECT_FALSE(outer().getElementByPath("a").getStructTypeAccess().isValid());
    EXPECT_FALSE(outer().getElementByPath("a").getStructTypeAccess(0).isValid());
}

TEST_F(StructTypeAccessTest, Iteration)
{
    // Iterating an item access yields inner's elements in declaration order, at absolute positions
    // 10, 12 and 14, two bytes apart.
    const StructTypeAccess item = outer().getElementByPath("b").getStructTypeAccess(1);
    std::vector<std::string> names;
    std::vector<size_t> positions;
    for (const auto& element : item) {
        names.push_back(element.getElement()->getName());
        positions.push_back(element.getDeserializedBytePos());
        // The iterator gives each element the array position 0.
        EXPECT_EQ(element.getArrayPos(), OptionalSize(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"w", "x", "y"}));
    EXPECT_EQ(positions, (std::vector<size_t>{10, 12, 14}));

    auto it = item.begin();
    // Post-increment must hand back the old position while advancing. Three steps from begin reach
    // end because inner has three elements.
    const auto before = it++;
    EXPECT_EQ(before->getElement()->getName(), "w");
    EXPECT_EQ(it->getElement()->getName(), "x");
    EXPECT_NE(before, it);
    ++it;
    ++it;
    EXPECT_EQ(it, item.end());
}

TEST_F(StructTypeAccessTest, InvalidAccessesAnswerWithEmptyValues)
{
    // A struct type without layout information.
    addStruct(model, "unlaid", {El("a", "uint8_t")});
    // Three ways to be invalid: default-constructed, built from a null struct type, and built from
    // a struct that layOut never saw.
    const StructTypeAccess type_accesses[] = {
        StructTypeAccess(),
        StructTypeAccess(nullptr),
        StructTypeAccess(model.getStructTypes().get("unlaid")),
    };
    for (const auto& access : type_accesses) {
        EXPECT_FALSE(access.isValid());
        EXPECT_EQ(access.getTypeBitSize(), 0u);
        EXPECT_EQ(access.getTypeByteSize(), 0u);
        EXPECT_EQ(access.getTypeUnalignedByteSize(), 0u);
        EXPECT_FALSE(access.isDynamic());
        EXPECT_EQ(access.begin(), access.end());
    }
    // A path lookup on an invalid access yields an invalid element access rather than failing.
    EXPECT_FALSE(StructTypeAccess(nullptr).getElementByPath("a").isValid());

    // The null element with known positions is still invalid, so validity needs the element and
    // not only positions.
    const StructElementAccess element_accesses[] = {
        StructElementAccess(),
        StructElementAccess(nullptr, OptionalSize(0), OptionalSize(0), OptionalSize()),
        // An element without layout information.
        type_accesses[2].getElementByPath("a"),
    };
    for (const auto& access : element_accesses) {
        EXPECT_FALSE(access.isValid());
        // Every query answers with zero, false, none or an empty pointer.
        EXPECT_EQ(access.getDeserializedBytePos(1), 0u);
        EXPECT_EQ(access.getSerializedBitPos(1), 0u);
        EXPECT_EQ(access.getSerializedBytePos(1), 0u);
        EXPECT_EQ(access.getDeserializedByteSize(), 0u);
        EXPECT_EQ(access.getDeserializedTypeByteSize(), 0u);
        EXPECT_EQ(access.getSerializedBitSize(), 0u);
        EXPECT_EQ(access.getSerializedItemBitSize(), 0u);
        EXPECT_FALSE(access.isDynamic());
        EXPECT_FALSE(access.isAfterDynamic());
        EXPECT_EQ(access.getTypeOfType(), ddl::dd::TypeOfType::none);
        EXPECT_FALSE(access.getDataType());
        EXPECT_FALSE(access.getEnumType());
        EXPECT_FALSE(access.getStructType());
        EXPECT_FALSE(access.getStructTypeAccess().isValid());
        EXPECT_FALSE(access.getStructTypeAccess(1).isValid());
    }
}

TEST_F(StructTypeAccessTest, UnknownPositionsReadAsZero)
{
    // The element bad names a type that does not exist. Its predecessor a still gets a position;
    // c, which follows it, does not.
    addStruct(model, "broken", {El("a", "uint8_t"), El("bad", "noSuchType"), El("c", "uint8_t")});
    layOut(model, "broken");
    // The starts are 80 serialized bits first, then 10 deserialized bytes. A known position is
    // added to them, giving a at 80 bits, 80 / 8 = 10 serialized bytes and 10 memory bytes.
    const StructTypeAccess access(model.getStructTypes().get("broken"), OptionalSize(80),
                                  OptionalSize(10));
    const StructElementAccess c = access.getElementByPath("c");
    ASSERT_TRUE(c.isValid());
    // An unknown position reads as 0 and is not shifted by the starts.
    EXPECT_EQ(c.getDeserializedBytePos(), 0u);
    EXPECT_EQ(c.getSerializedBitPos(), 0u);
    EXPECT_EQ(c.getSerializedBytePos(), 0u);
    // A known position is moved by the starts.
    EXPECT_EQ(access.getElementByPath("a").getDeserializedBytePos(), 10u);
    EXPECT_EQ(access.getElementByPath("a").getSerializedBytePos(), 10u);
    EXPECT_EQ(access.getElementByPath("a").getSerializedBitPos(), 80u);
}

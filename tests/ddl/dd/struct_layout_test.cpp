/*
 * Tests how struct types are laid out: each case builds a DataDefinition from a few predefined
 * data types, lays out one struct type and compares the TypeInfo sizes and each element's
 * ElementTypeInfo positions. Serialized positions are bit-packed without padding, while
 * deserialized ones follow memory alignment. Several cases also check what the layout writes back
 * into the model's elements, and that a second layout reading those values comes to the same
 * result. The update modes all_elements, last_element_appended, first_element_without_info and
 * relink_element_types are held against a full layout. Unresolved, recursive and copied
 * definitions must lay out without throwing and must not leave pointers into another definition.
 */
#include "layout_test_model.h"

#include <ddl/dd/struct_type_access.h>

#include <gtest/gtest.h>

using namespace layout_test;
using ddl::dd::StructTypeAccess;

namespace {

/// Every size of a struct type, for comparing two layouts in one go.
struct Sizes {
    // bits is the serialized bit size and bytes, aligned and unaligned are the three byte sizes
    // TypeInfo reports, so two layouts compare equal only if all seven values match.
    size_t bits, alignment, bytes, aligned, unaligned;
    bool dynamic, valid;
    bool operator==(const Sizes& other) const
    {
        return bits == other.bits && alignment == other.alignment && bytes == other.bytes &&
               aligned == other.aligned && unaligned == other.unaligned &&
               dynamic == other.dynamic && valid == other.valid;
    }
};

// Lets gtest print both sides of a failed Sizes comparison as readable fields.
std::ostream& operator<<(std::ostream& out, const Sizes& s)
{
    return out << "{bits " << s.bits << ", alignment " << s.alignment << ", bytes " << s.bytes
               << ", aligned " << s.aligned << ", unaligned " << s.unaligned << ", dynamic "
               << s.dynamic << ", valid " << s.valid << "}";
}

// Copies the values out, so the snapshot does not change when a later layout updates the same
// TypeInfo.
Sizes sizesOf(const TypeInfo& info)
{
    return {info.getTypeBitSize(),     info.getTypeAlignment(),
            info.getTypeByteSize(),    info.getTypeAlignedByteSize(),
            info.getTypeUnalignedByteSize(), info.isDynamic(),
            info.isValid()};
}

/// A model with the predefined types the tests use.
DataDefinition baseModel()
{
    DataDefinition model;
    // Only these five data types exist; any other type name a test uses must be added by that
    // test, or it stays unresolved.
    addPredefined(model, {"uint8_t", "uint16_t", "uint32_t", "uint64_t", "int8_t"});
    return model;
}

} // namespace

TEST(StructLayoutTest, ArrayFormulasBeforeAndFrom30)
{
    // The second element: 3 items of a type of the given byte size and
    // alignment, placed after a 1-byte element with the type's alignment.
    struct Case {
        // version selects the array size formula, and struct_size is the expected aligned size of
        // s.
        Version version;
        size_t type_bits;
        size_t type_alignment;
        size_t position;
        size_t element_size;
        size_t struct_size;
    };
    // Worked example for 24 bits: the type is 3 bytes, padded to 4 in memory, and b starts at 4
    // after the 1-byte a. Version 2.0 counts 4 + 4 + 3 = 11 bytes, giving an unaligned struct size
    // of 15; 3.0 and later count 3 * 4 = 12, giving 16. Struct alignment 4 rounds both to an
    // aligned size of 16.
    const Case cases[] = {
        // Unpadded type: both formulas agree: 4 * 2 + 4.
        {Version::version_2_0, 32, 4, 4, 12, 16},
        {Version::version_3_0, 32, 4, 4, 12, 16},
        // 3-byte type aligned to 4: the last item is unpadded before 3.0.
        {Version::version_2_0, 24, 4, 4, 11, 16},
        {Version::version_3_0, 24, 4, 4, 12, 16},
        {Version::version_4_1, 24, 4, 4, 12, 16},
    };
    for (const auto& c : cases) {
        // Each case builds its own model, so the item data type is never added twice.
        DataDefinition model = baseModel();
        model.getDataTypes().add(
            DataType("item", c.type_bits, "", {}, "", "", "", OptionalSize(c.type_alignment)));
        // s gets struct alignment 4 and the case's version, which decides how b's array is sized.
        addStruct(model, "s", {El("a", "uint8_t"), El("b", "item").array(3)}, OptionalSize(4),
                  c.version);
        const TypeInfo& type_info = layOut(model, "s");
        const ElementTypeInfo& b = info(model, "s", "b");
        // The label names the failing case, because EXPECT_EQ inside a loop does not.
        const std::string label = ddl::dd::toString(c.version) + " bits " + std::to_string(c.type_bits);
        EXPECT_EQ(b.getDeserializedBytePos(), OptionalSize(c.position)) << label;
        EXPECT_EQ(b.getDeserializedByteSize(), OptionalSize(c.element_size)) << label;
        // The item size is the type padded to its alignment: 3 bytes aligned to 4 give 4, the same
        // as the unpadded 4-byte type.
        EXPECT_EQ(b.getDeserializedItemSize(), 4u) << label;
        // The type byte size stays unpadded, type_bits / 8.
        EXPECT_EQ(b.getDeserializedTypeByteSize(), c.type_bits / 8) << label;
        // From 3.0 on the struct's size is its aligned size.
        EXPECT_EQ(type_info.getTypeByteSize(),
                  c.version >= Version::version_3_0 ? c.struct_size : c.position + c.element_size)
            << label;
        // The unaligned size ends at b's last byte, with no padding up to the struct alignment.
        EXPECT_EQ(type_info.getTypeUnalignedByteSize(), c.position + c.element_size) << label;
        EXPECT_EQ(type_info.getTypeAlignedByteSize(), c.struct_size) << label;
    }
}

TEST(StructLayoutTest, ElementAlignment)
{
    // A uint32_t element after a uint8_t one.
    struct Case {
        size_t alignment;
        size_t position;
    };
    // Alignment 0 places b at 1, just as alignment 1 does; 2 and 8 round position 1 up to 2 and 8;
    // 255 gives position 4.
    const Case cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {8, 8}, {255, 4},
    };
    for (const auto& c : cases) {
        DataDefinition model = baseModel();
        addStruct(model, "s", {El("a", "uint8_t"), El("b", "uint32_t").align(c.alignment)});
        layOut(model, "s");
        EXPECT_EQ(info(model, "s", "b").getDeserializedBytePos(), OptionalSize(c.position))
            << "alignment " << c.alignment;
        // The serialized layout has no padding.
        EXPECT_EQ(info(model, "s", "b").getSerializedBytePos(), OptionalSize(1));
    }
}

TEST(StructLayoutTest, BitPacking)
{
    DataDefinition model = baseModel();
    // a is fixed at byte 0, bit 0 and takes 3 bits; b asks for bit 0 but names no byte, and the
    // test expects it to be packed right after a, at bit 3 of byte 0.
    addStruct(model, "s",
              {El("a", "uint8_t").numBits(3).bytePos(0).bitPos(0),
               El("b", "uint8_t").numBits(3).bitPos(0), El("c", "uint8_t")});
    const TypeInfo& type_info = layOut(model, "s");

    const ElementTypeInfo& b = info(model, "s", "b");
    EXPECT_EQ(b.getSerializedBytePos(), OptionalSize(0));
    EXPECT_EQ(b.getSerializedBitPos(), OptionalSize(3));
    EXPECT_EQ(b.getSerializedBitSize(), 3u);
    // Both computed values are written into the element.
    EXPECT_EQ(element(model, "s", "b")->getBytePos(), OptionalSize(0));
    EXPECT_EQ(element(model, "s", "b")->getBitPos(), OptionalSize(3));

    // Without a bit position of its own the next element starts at a whole byte.
    const ElementTypeInfo& c = info(model, "s", "c");
    EXPECT_EQ(c.getSerializedBytePos(), OptionalSize(1));
    // Serialized bit positions count from the start of the struct, so byte 1, bit 0 is bit 8.
    EXPECT_EQ(c.getSerializedBitPos(), OptionalSize(8));
    EXPECT_EQ(element(model, "s", "c")->getBytePos(), OptionalSize(1));
    EXPECT_FALSE(element(model, "s", "c")->getBitPos().isValid());

    // a and b share byte 0 (6 of its 8 bits) and c fills byte 1: 16 bits.
    EXPECT_EQ(type_info.getTypeBitSize(), 16u);
    // Memory ignores bit counts: each element takes its whole type.
    EXPECT_EQ(c.getDeserializedBytePos(), OptionalSize(2));
    // In memory a, b and c sit at bytes 0, 1 and 2, giving a size of 3.
    EXPECT_EQ(type_info.getTypeByteSize(), 3u);

    // A later layout reads the written-back positions and comes to the same.
    layOut(model, "s");
    EXPECT_EQ(info(model, "s", "b").getSerializedBitPos(), OptionalSize(3));
    EXPECT_EQ(info(model, "s", "c").getSerializedBitPos(), OptionalSize(8));
}

TEST(StructLayoutTest, ExplicitBitPositionIsNeverCleared)
{
    // An element with a bit position that is not packed after its previous
    // element keeps it, in the model and in the computed layout, so a saved
    // and re-read description lays out the same.
    DataDefinition model = baseModel();
    addStruct(model, "s",
              {El("first", "uint8_t").numBits(2).bitPos(5), El("plain", "uint8_t"),
               El("second", "uint8_t").numBits(2).bitPos(2)});
    layOut(model, "s");

    // first gets byte 0 written back beside the bit position the description gave it.
    EXPECT_EQ(element(model, "s", "first")->getBytePos(), OptionalSize(0));
    EXPECT_EQ(element(model, "s", "first")->getBitPos(), OptionalSize(5));
    EXPECT_EQ(info(model, "s", "first").getSerializedBitPos(), OptionalSize(5));

    // "plain" starts after bit 7 of byte 0.
    EXPECT_EQ(info(model, "s", "plain").getSerializedBytePos(), OptionalSize(1));

    // second follows plain's byte 1, so it lands in byte 2, at bit 2 * 8 + 2 = 18 from the
    // struct's start, and keeps its own bit position 2.
    EXPECT_EQ(element(model, "s", "second")->getBytePos(), OptionalSize(2));
    EXPECT_EQ(element(model, "s", "second")->getBitPos(), OptionalSize(2));
    EXPECT_EQ(info(model, "s", "second").getSerializedBitPos(), OptionalSize(18));

    // reread states the written-back byte positions explicitly, as a saved description would, and
    // must give the same total bit size and bit positions.
    DataDefinition reread = baseModel();
    addStruct(reread, "s",
              {El("first", "uint8_t").numBits(2).bytePos(0).bitPos(5),
               El("plain", "uint8_t").bytePos(1), El("second", "uint8_t").numBits(2).bytePos(2).bitPos(2)});
    const TypeInfo& reread_info = layOut(reread, "s");
    EXPECT_EQ(reread_info.getTypeBitSize(), layOut(model, "s").getTypeBitSize());
    EXPECT_EQ(info(reread, "s", "first").getSerializedBitPos(), OptionalSize(5));
    EXPECT_EQ(info(reread, "s", "second").getSerializedBitPos(), OptionalSize(18));
}

TEST(StructLayoutTest, NumBitsLimitsTheWholeArray)
{
    DataDefinition model = baseModel();
    addStruct(model, "s", {El("a", "uint16_t").numBits(5).array(4), El("b", "uint8_t")});
    const TypeInfo& type_info = layOut(model, "s");
    const ElementTypeInfo& a = info(model, "s", "a");
    // numBits 5 caps the serialized size of the whole array at 5 bits rather than 4 * 5, while
    // each item still counts 16 bits; so b starts at byte 1, and the struct has 8 + 8 = 16
    // serialized bits.
    EXPECT_EQ(a.getSerializedBitSize(), 5u);
    EXPECT_EQ(a.getSerializedItemBitSize(), 16u);
    EXPECT_EQ(info(model, "s", "b").getSerializedBytePos(), OptionalSize(1));
    EXPECT_EQ(type_info.getTypeBitSize(), 16u);
    // In memory all four items are there.
    EXPECT_EQ(a.getDeserializedByteSize(), OptionalSize(8));
}

TEST(StructLayoutTest, DynamicArray)
{
    DataDefinition model = baseModel();
    addStruct(model, "s",
              {El("count", "uint32_t"), El("values", "uint16_t").dynamicArray("count"),
               El("after", "uint8_t"), El("fixed", "uint8_t").bytePos(7)},
              OptionalSize(4));
    const TypeInfo& type_info = layOut(model, "s");

    const ElementTypeInfo& values = info(model, "s", "values");
    EXPECT_TRUE(values.isDynamic());
    EXPECT_FALSE(values.isAfterDynamic());
    EXPECT_EQ(values.getSerializedBytePos(), OptionalSize(4));
    EXPECT_EQ(values.getDeserializedBytePos(), OptionalSize(4));
    // A dynamic array has no static size, so it counts 0 serialized bits.
    EXPECT_EQ(values.getSerializedBitSize(), 0u);

    // Both elements after the dynamic array report position 0, whether or not the description
    // placed them.
    for (const char* name : {"after", "fixed"}) {
        const ElementTypeInfo& after = info(model, "s", name);
        EXPECT_TRUE(after.isAfterDynamic()) << name;
        EXPECT_EQ(after.getSerializedBytePos(), OptionalSize(0)) << name;
        EXPECT_EQ(after.getDeserializedBytePos(), OptionalSize(0)) << name;
    }
    // 0 stands for the unknown position, but the position the description
    // gave is not overwritten.
    EXPECT_EQ(element(model, "s", "after")->getBytePos(), OptionalSize(0));
    EXPECT_EQ(element(model, "s", "fixed")->getBytePos(), OptionalSize(7));

    // Only count contributes to the static sizes: 4 bytes and 32 bits, already a multiple of the
    // struct alignment 4.
    EXPECT_TRUE(type_info.isDynamic());
    EXPECT_EQ(type_info.getTypeByteSize(), 4u);
    EXPECT_EQ(type_info.getTypeUnalignedByteSize(), 4u);
    EXPECT_EQ(type_info.getTypeAlignedByteSize(), 4u);
    EXPECT_EQ(type_info.getTypeBitSize(), 32u);

    // A struct type with a dynamic element is dynamic where it is used.
    addStruct(model, "outer", {El("head", "uint8_t"), El("inner", "s")});
    const TypeInfo& outer = layOut(model, "outer");
    EXPECT_TRUE(info(model, "outer", "inner").isDynamic());
    EXPECT_TRUE(outer.isDynamic());
    // outer's static size stops at head, 1 byte, because inner is dynamic.
    EXPECT_EQ(outer.getTypeByteSize(), 1u);
}

TEST(StructLayoutTest, DynamicStructSizesAreRecomputed)
{
    DataDefinition model = baseModel();
    addStruct(model, "s", {El("a", "uint64_t"), El("n", "uint8_t"), El("b", "uint8_t")},
              OptionalSize(8));
    const TypeInfo& type_info = layOut(model, "s");
    // a fills bytes 0 to 7, and n and b follow at 8 and 9: 10 bytes, rounded up to 16 by alignment
    // 8.
    EXPECT_EQ(type_info.getTypeAlignedByteSize(), 16u);
    EXPECT_EQ(type_info.getTypeUnalignedByteSize(), 10u);

    // Sizing b by n makes b dynamic, so only a and n are counted: 9 bytes, still aligned to 16.
    model.getStructTypes().access("s")->getElements().access("b")->setArraySize(ArraySize("n"));
    layOut(model, "s");
    // type_info is the reference from the first layout; the test expects that same record to carry
    // the recomputed sizes.
    EXPECT_TRUE(type_info.isDynamic());
    EXPECT_EQ(type_info.getTypeByteSize(), 9u);
    EXPECT_EQ(type_info.getTypeUnalignedByteSize(), 9u);
    EXPECT_EQ(type_info.getTypeAlignedByteSize(), 16u);

    // Sizing n by itself makes n dynamic too, leaving a's 8 bytes, which are already aligned to 8.
    model.getStructTypes().access("s")->getElements().access("n")->setArraySize(ArraySize("n"));
    layOut(model, "s");
    EXPECT_EQ(type_info.getTypeByteSize(), 8u);
    EXPECT_EQ(type_info.getTypeUnalignedByteSize(), 8u);
    EXPECT_EQ(type_info.getTypeAlignedByteSize(), 8u);
}

TEST(StructLayoutTest, UnresolvedElementTypes)
{
    // Three names that resolve to no type the layout can use: an empty name, an unknown name and
    // the name of a stream meta type.
    for (const char* type_name : {"", "noSuchType", "meta"}) {
        DataDefinition model = baseModel();
        model.getStreamMetaTypes().add(ddl::dd::datamodel::StreamMetaType("meta", "1"));
        addStruct(model, "s",
                  {El("a", "uint8_t"), El("bad", type_name).bytePos(5), El("next", "uint8_t"),
                   El("placed", "uint8_t").bytePos(3)});
        const TypeInfo* type_info = nullptr;
        // Layout must return normally even though bad has no size.
        ASSERT_NO_THROW(type_info = &layOut(model, "s")) << type_name;
        EXPECT_FALSE(type_info->isValid()) << type_name;
        EXPECT_TRUE(info(model, "s", "a").isPositionKnown()) << type_name;

        const ElementTypeInfo& bad = info(model, "s", "bad");
        EXPECT_FALSE(bad.isPositionKnown()) << type_name;
        EXPECT_FALSE(bad.getDeserializedBytePos().isValid()) << type_name;
        // The byte position 5 from the description stays on bad, although its computed position is
        // unknown.
        EXPECT_EQ(element(model, "s", "bad")->getBytePos(), OptionalSize(5)) << type_name;

        // What follows an unknown position is unknown too, and nothing is
        // written back for it.
        const ElementTypeInfo& next = info(model, "s", "next");
        EXPECT_FALSE(next.isPositionKnown()) << type_name;
        EXPECT_FALSE(next.getSerializedBytePos().isValid()) << type_name;
        EXPECT_FALSE(next.getDeserializedBytePos().isValid()) << type_name;
        EXPECT_FALSE(element(model, "s", "next")->getBytePos().isValid()) << type_name;

        // A byte position of its own fixes the serialized place only.
        const ElementTypeInfo& placed = info(model, "s", "placed");
        EXPECT_EQ(placed.getSerializedBytePos(), OptionalSize(3)) << type_name;
        EXPECT_FALSE(placed.getDeserializedBytePos().isValid()) << type_name;
        // placed's memory position is still unknown, so the element as a whole does not count as
        // having a known position.
        EXPECT_FALSE(placed.isPositionKnown()) << type_name;
    }
}

TEST(StructLayoutTest, EmptyStructType)
{
    DataDefinition model = baseModel();
    addStruct(model, "empty", {}, OptionalSize(4));
    const TypeInfo& type_info = layOut(model, "empty");
    // With no elements there are 0 bits and 0 bytes; alignment 4 does not round 0 up, and the
    // empty struct is still valid.
    EXPECT_EQ(type_info.getTypeBitSize(), 0u);
    EXPECT_EQ(type_info.getTypeByteSize(), 0u);
    EXPECT_EQ(type_info.getTypeAlignedByteSize(), 0u);
    EXPECT_TRUE(type_info.isValid());

    // Removing the last element leaves no size of the earlier layout behind.
    addStruct(model, "s", {El("a", "uint32_t")}, OptionalSize(4));
    const TypeInfo& s = layOut(model, "s");
    EXPECT_EQ(s.getTypeAlignedByteSize(), 4u);
    // Laying out again after removing a must reset all three byte sizes from 4 to 0.
    model.getStructTypes().access("s")->getElements().remove("a");
    layOut(model, "s");
    EXPECT_EQ(s.getTypeByteSize(), 0u);
    EXPECT_EQ(s.getTypeAlignedByteSize(), 0u);
    EXPECT_EQ(s.getTypeUnalignedByteSize(), 0u);
}

TEST(StructLayoutTest, WrittenBackPositionsAreKept)
{
    DataDefinition model = baseModel();
    addStruct(model, "s", {El("a", "uint8_t"), El("b", "uint32_t").align(1)});
    layOut(model, "s");
    EXPECT_EQ(element(model, "s", "b")->getBytePos(), OptionalSize(1));

    // The earlier element grows; the written-back serialized position stays,
    // the memory position follows.
    model.getStructTypes().access("s")->getElements().access("a")->setTypeName("uint16_t");
    // all_elements lays out every element again; b's written-back byte 1 now reads as a position
    // from the description, so b stays serialized at byte 1 while in memory it moves to 2, after
    // a's 2 bytes.
    layOut(model, "s", TypeInfo::all_elements);
    EXPECT_EQ(info(model, "s", "b").getSerializedBytePos(), OptionalSize(1));
    EXPECT_EQ(info(model, "s", "b").getDeserializedBytePos(), OptionalSize(2));
}

TEST(StructLayoutTest, AppendedElementGivesTheSizesOfAFullLayout)
{
    struct Case {
        const char* label;
        std::vector<El> elements;
        El appended;
    };
    // The cases cover a plain append, a dynamic array sized by an earlier element, an element
    // placed at byte 0 ahead of the others, an element after a dynamic one, an unresolved type and
    // a struct with only two earlier elements.
    const Case cases[] = {
        {"static", {El("a", "uint8_t"), El("b", "uint16_t"), El("c", "uint8_t")},
         El("d", "uint32_t")},
        {"dynamic", {El("n", "uint8_t"), El("b", "uint16_t"), El("c", "uint8_t")},
         El("d", "uint32_t").dynamicArray("n")},
        {"placed before earlier elements",
         {El("a", "uint32_t"), El("b", "uint32_t"), El("c", "uint8_t")},
         El("d", "uint8_t").bytePos(0)},
        {"after a dynamic element",
         {El("n", "uint8_t"), El("b", "uint16_t").dynamicArray("n"), El("c", "uint8_t")},
         El("d", "uint64_t")},
        {"unresolved", {El("a", "uint8_t"), El("b", "uint16_t"), El("c", "uint8_t")},
         El("d", "noSuchType")},
        {"two before", {El("a", "uint8_t"), El("b", "uint16_t")}, El("d", "uint32_t")},
    };
    for (const auto& c : cases) {
        DataDefinition appended = baseModel();
        addStruct(appended, "s", c.elements, OptionalSize(8));
        // The earlier elements are laid out first, so last_element_appended has records to build d
        // on; its result must equal a fresh layout of all the elements.
        layOut(appended, "s");
        appended.getStructTypes().access("s")->getElements().add(c.appended);
        const Sizes incremental = sizesOf(layOut(appended, "s", TypeInfo::last_element_appended));

        std::vector<El> all = c.elements;
        all.push_back(c.appended);
        DataDefinition full = baseModel();
        addStruct(full, "s", all, OptionalSize(8));
        // full gets the same elements in one go and serves as the reference for both the sizes and
        // d's positions.
        const Sizes complete = sizesOf(layOut(full, "s"));

        EXPECT_EQ(incremental, complete) << c.label;
        EXPECT_EQ(info(appended, "s", "d").getDeserializedBytePos(),
                  info(full, "s", "d").getDeserializedBytePos())
            << c.label;
        EXPECT_EQ(info(appended, "s", "d").getSerializedBytePos(),
                  info(full, "s", "d").getSerializedBytePos())
            << c.label;
    }
}

TEST(StructLayoutTest, AppendModeLaysOutEarlierElementsWithoutInformation)
{
    // Nothing was laid out before: the whole struct type is.
    DataDefinition model = baseModel();
    addStruct(model, "s",
              {El("a", "uint8_t"), El("b", "uint16_t"), El("c", "uint8_t"), El("d", "uint32_t")});
    // a at 0, b at 2 to 3, c at 4 and d aligned to 8 to 11 give 12 bytes.
    const TypeInfo& type_info = layOut(model, "s", TypeInfo::last_element_appended);
    EXPECT_EQ(type_info.getTypeByteSize(), 12u);
    EXPECT_TRUE(info(model, "s", "a").isPositionKnown());
}

TEST(StructLayoutTest, RecursiveStructTypes)
{
    struct Case {
        const char* label;
        const char* checked;
        const char* recursive_element;
    };
    // checked is the struct type laid out first, and recursive_element is its element whose type
    // leads back into a cycle.
    const Case cases[] = {
        {"direct", "self", "me"},
        {"through another", "ping", "other"},
        {"through another, from there", "pong", "other"},
        {"containing a recursive one", "user", "nested"},
    };
    for (const auto& c : cases) {
        DataDefinition model = baseModel();
        // All four types are added in every case, so the cases differ only in which type is laid
        // out first.
        addStruct(model, "self", {El("head", "uint8_t"), El("me", "self"), El("tail", "uint8_t")});
        addStruct(model, "ping", {El("head", "uint8_t"), El("other", "pong")});
        addStruct(model, "pong", {El("head", "uint8_t"), El("other", "ping").array(2)});
        addStruct(model, "user", {El("head", "uint8_t"), El("nested", "self")});

        const TypeInfo* type_info = nullptr;
        ASSERT_NO_THROW(type_info = &layOut(model, c.checked)) << c.label;
        EXPECT_FALSE(type_info->isValid()) << c.label;
        EXPECT_TRUE(info(model, c.checked, "head").isPositionKnown()) << c.label;
        const ElementTypeInfo& recursive = info(model, c.checked, c.recursive_element);
        EXPECT_FALSE(recursive.isPositionKnown()) << c.label;
        EXPECT_FALSE(recursive.getStructType()) << c.label;
        // Only head's byte counts, and the recursive element adds nothing: 1 byte.
        EXPECT_EQ(type_info->getTypeByteSize(), 1u) << c.label;

        // Laying it out again, or the other types, ends just as well.
        EXPECT_NO_THROW(layOut(model, c.checked, TypeInfo::first_element_without_info));
        for (const char* name : {"self", "ping", "pong", "user"}) {
            EXPECT_NO_THROW(layOut(model, name)) << c.label << " " << name;
            EXPECT_FALSE(layOut(model, name).isValid()) << c.label << " " << name;
        }
    }
}

TEST(StructLayoutTest, CycleMadeAfterALayout)
{
    DataDefinition model = baseModel();
    addStruct(model, "outer", {El("x", "uint8_t"), El("inner", "inner")});
    addStruct(model, "inner", {El("y", "uint8_t")});
    ASSERT_TRUE(layOut(model, "outer").isValid());
    ASSERT_TRUE(info(model, "outer", "inner").getStructType());

    // inner now contains outer, which contains inner.
    model.getStructTypes().access("inner")->getElements().add(El("back", "outer"));
    // Appending back to inner in append mode must still find the cycle through outer, and a later
    // full layout of outer must find it too.
    EXPECT_FALSE(layOut(model, "inner", TypeInfo::last_element_appended).isValid());
    EXPECT_FALSE(info(model, "inner", "back").isPositionKnown());
    EXPECT_FALSE(layOut(model, "outer").isValid());
    EXPECT_FALSE(info(model, "outer", "inner").isPositionKnown());
}

TEST(StructLayoutTest, ResolvedTypes)
{
    DataDefinition model = baseModel();
    model.getEnumTypes().add(ddl::dd::datamodel::EnumType("colour", "uint8_t"));
    addStruct(model, "inner", {El("y", "uint16_t")});
    addStruct(model, "s", {El("d", "uint32_t"), El("e", "colour"), El("n", "inner")});
    layOut(model, "s");

    const ElementTypeInfo& d = info(model, "s", "d");
    EXPECT_EQ(d.getTypeOfType(), ddl::dd::TypeOfType::data_type);
    EXPECT_EQ(d.getDataType(), model.getDataTypes().get("uint32_t"));

    const ElementTypeInfo& e = info(model, "s", "e");
    EXPECT_EQ(e.getTypeOfType(), ddl::dd::TypeOfType::enum_type);
    EXPECT_EQ(e.getEnumType(), model.getEnumTypes().get("colour"));
    // An enum element also resolves to its underlying data type, uint8_t here, which gives it its
    // 1-byte size.
    EXPECT_EQ(e.getDataType(), model.getDataTypes().get("uint8_t"));
    EXPECT_EQ(e.getDeserializedByteSize(), OptionalSize(1));

    const ElementTypeInfo& n = info(model, "s", "n");
    EXPECT_EQ(n.getTypeOfType(), ddl::dd::TypeOfType::struct_type);
    EXPECT_EQ(n.getStructType(), model.getStructTypes().get("inner"));
    // The nested struct type got its layout on the way.
    EXPECT_NE(model.getStructTypes().get("inner")->getInfo<TypeInfo>(), nullptr);
    EXPECT_EQ(n.getDeserializedByteSize(), OptionalSize(2));
}

namespace {

/// Gives the copy's struct types the layout information of the source's, as
/// a copied struct type carries it: the resolved types still point into the
/// source.
void carryLayoutOver(const DataDefinition& source, DataDefinition& copy)
{
    // Copies each record by value and attaches it to the struct type or element of the same name
    // in copy, skipping anything that has no record.
    for (const auto& entry : source.getStructTypes()) {
        const auto& from = entry.second;
        auto to = copy.getStructTypes().access(entry.first);
        if (const TypeInfo* type_info = from->getInfo<TypeInfo>()) {
            to->setInfo(std::make_shared<TypeInfo>(*type_info));
        }
        for (const auto& element : from->getElements()) {
            if (const ElementTypeInfo* element_info = ddl::dd::getElementTypeInfo(*element)) {
                to->getElements().access(element->getName())->setInfo(
                    std::make_shared<ElementTypeInfo>(*element_info));
            }
        }
    }
}

} // namespace

TEST(StructLayoutTest, CopiedDefinitionPointsIntoTheCopy)
{
    auto source = std::make_unique<DataDefinition>(baseModel());
    source->getEnumTypes().add(ddl::dd::datamodel::EnumType("colour", "uint8_t"));
    addStruct(*source, "inner", {El("y", "uint16_t")});
    addStruct(*source, "s", {El("d", "uint32_t"), El("e", "colour"), El("n", "inner")});
    layOut(*source, "s");

    std::vector<std::unique_ptr<DataDefinition>> copies;
    // Each mode is tried once without and once with carryLayoutOver, giving four copies.
    for (const auto mode : {TypeInfo::first_element_without_info, TypeInfo::relink_element_types}) {
        for (const bool carried : {false, true}) {
            copies.push_back(std::make_unique<DataDefinition>(*source));
            DataDefinition& copy = *copies.back();
            if (carried) {
                carryLayoutOver(*source, copy);
            }
            layOut(copy, "s", mode);
        }
    }
    // The source goes first: nothing of the copies may lead into it.
    source.reset();
    for (const auto& copy : copies) {
        const ElementTypeInfo& d = info(*copy, "s", "d");
        const ElementTypeInfo& e = info(*copy, "s", "e");
        const ElementTypeInfo& n = info(*copy, "s", "n");
        EXPECT_EQ(d.getDataType(), copy->getDataTypes().get("uint32_t"));
        EXPECT_EQ(e.getEnumType(), copy->getEnumTypes().get("colour"));
        EXPECT_EQ(e.getDataType(), copy->getDataTypes().get("uint8_t"));
        EXPECT_EQ(n.getStructType(), copy->getStructTypes().get("inner"));
        EXPECT_EQ(n.getDeserializedByteSize(), OptionalSize(2));
        // Path access through n must reach the copy's own element y of inner.
        const ddl::dd::StructTypeAccess access(copy->getStructTypes().get("s"));
        EXPECT_EQ(access.getElementByPath("n.y").getElement(),
                  copy->getStructTypes().get("inner")->getElements().get("y"));
    }
}

TEST(StructLayoutTest, RelinkWithoutLayoutInformationLaysOutEverything)
{
    DataDefinition model = baseModel();
    addStruct(model, "s", {El("a", "uint8_t"), El("b", "uint32_t")}, OptionalSize(4));
    // relink_element_types on a struct type that was never laid out lays out all of it: a at 0, b
    // at 4, 8 bytes.
    const TypeInfo& type_info = layOut(model, "s", TypeInfo::relink_element_types);
    EXPECT_EQ(type_info.getTypeByteSize(), 8u);
    EXPECT_TRUE(info(model, "s", "b").isPositionKnown());

    // A TypeInfo with no earlier records still reports success from relinkElementTypes.
    TypeInfo fresh;
    EXPECT_TRUE(fresh.relinkElementTypes(*model.getStructTypes().access("s"), model));
}

TEST(StructLayoutTest, PreviousElementWithoutLayoutInformationIsAnError)
{
    DataDefinition model = baseModel();
    addStruct(model, "s", {El("a", "uint8_t"), El("b", "uint8_t")});
    auto struct_type = model.getStructTypes().access("s");
    auto a = struct_type->getElements().access("a");
    auto b = struct_type->getElements().access("b");
    // The model was never laid out, so a has no layout record; update for b must throw, with a
    // message that names both elements.
    ElementTypeInfo b_info;
    try {
        b_info.update(*b, a.get(), Version::version_4_1, model);
        FAIL() << "no error";
    }
    catch (const ddl::dd::Error& error) {
        EXPECT_STREQ(error.what(),
                     "calculateSerializedPosSize(b, a): Something went wrong calculating Elements Pos");
    }
    try {
        // getSerializedHighestBit also needs a's record, and it throws with a's name.
        ddl::dd::getSerializedHighestBit(*a);
        FAIL() << "no error";
    }
    catch (const ddl::dd::Error& error) {
        EXPECT_STREQ(error.what(),
                     "getSerializedHighestBit(a): Something went wrong calculating Elements Pos");
    }
}

TEST(StructLayoutTest, ArrayItemPositions)
{
    DataDefinition model = baseModel();
    // A 3-bit data type, so the items of bits pack 3 bits apart.
    model.getDataTypes().add(DataType("threeBits", 3));
    addStruct(model, "s",
              {El("head", "uint8_t"), El("items", "uint16_t").array(4),
               El("bits", "threeBits").bytePos(20).array(4)});
    layOut(model, "s");
    const ElementTypeInfo& items = info(model, "s", "items");
    // items starts at byte 2 in memory, after head rounded up to uint16_t's alignment, and at byte
    // 1, bit 8 when serialized, with no padding; item 3 adds 3 * 2 bytes or 3 * 16 bits.
    EXPECT_EQ(items.getDeserializedBytePos(3), OptionalSize(2 + 3 * 2));
    EXPECT_EQ(items.getSerializedBitPos(3), OptionalSize(8 + 3 * 16));
    EXPECT_EQ(items.getSerializedBytePos(3), OptionalSize(1 + 6));
    const ElementTypeInfo& bits = info(model, "s", "bits");
    // Item 3 starts at bit 9 of the element: within its byte 1, so the byte
    // position is rounded up.
    EXPECT_EQ(bits.getSerializedBitPos(3), OptionalSize(20 * 8 + 9));
    EXPECT_EQ(bits.getSerializedBytePos(3), OptionalSize(20 + 2));
    EXPECT_EQ(bits.getSerializedBytePos(0), OptionalSize(20));
}

TEST(StructLayoutTest, AccessorsKeepTheirLayoutRecordsAlive)
{
    DataDefinition model = baseModel();
    addStruct(model, "s", {El("a", "uint8_t"), El("b", "uint32_t")}, OptionalSize(4));
    layOut(model, "s");
    // The accessors are built while the first layout's records are current.
    const StructTypeAccess access(model.getStructTypes().get("s"));
    const auto b = access.getElementByPath("b");
    ASSERT_TRUE(b.isValid());

    // New side information replaces the records the accessors were built on.
    auto struct_type = model.getStructTypes().access("s");
    struct_type->setInfo(std::make_shared<TypeInfo>());
    struct_type->getElements().access("b")->setInfo(std::make_shared<ElementTypeInfo>());

    // The accessors still report the earlier layout (8 bytes, and b at 4 with 4 bytes) rather than
    // the empty replacement records.
    EXPECT_EQ(access.getTypeByteSize(), 8u);
    EXPECT_EQ(b.getDeserializedBytePos(), 4u);
    EXPECT_EQ(b.getDeserializedByteSize(), 4u);
}

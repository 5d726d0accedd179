/*
 * Checks TypeInfo, the size and alignment record of one type resolved against a DataDefinition
 * model. It covers alignUp rounding, the sizes a data type gets from its bit size, predefined name
 * and own alignment, and the sizes an enumeration takes from its data type. update recomputes an
 * existing TypeInfo against another model.
 */
#include "layout_test_model.h"

#include <ddl/dd/type_info.h>

#include <gtest/gtest.h>

using namespace layout_test;

TEST(TypeInfoTest, AlignUp)
{
    // Rounds position up to a multiple of alignment: 5 by 4 gives 8 and 9 by 8 gives 16, while an
    // alignment of 0 or 1 leaves 7 unchanged.
    struct Case {
        size_t position;
        size_t alignment;
        size_t expected;
    };
    const Case cases[] = {
        {0, 4, 0}, {1, 4, 4}, {4, 4, 4}, {5, 4, 8}, {7, 0, 7}, {7, 1, 7}, {9, 8, 16}, {3, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ddl::dd::alignUp(c.position, c.alignment), c.expected)
            << c.position << " to " << c.alignment;
    }
}

TEST(TypeInfoTest, DataTypeSizes)
{
    struct Case {
        const char* name;
        size_t bit_size;
        OptionalSize default_alignment;
        size_t byte_size;
        size_t alignment;
        size_t aligned_byte_size;
    };
    // Byte size is the bit size rounded up to whole bytes, so 12 bits give 2.
    const Case cases[] = {
        // Not predefined and no alignment of its own: the byte size.
        {"twelveBits", 12, {}, 2, 2, 2},
        {"oneBit", 1, {}, 1, 1, 1},
        {"threeBytes", 24, {}, 3, 3, 3},
        // The predefined alignment of the name.
        {"tUInt32", 32, {}, 4, 4, 4},
        {"double", 64, {}, 8, 8, 8},
        // The type's own alignment wins and pads the aligned size.
        {"threeBytesAligned", 24, OptionalSize(4), 3, 4, 4},
        {"tUInt32", 32, OptionalSize(8), 4, 8, 8},
        // 255 marks an alignment that was not validly given.
        {"invalidAlignment", 24, OptionalSize(255), 3, 3, 3},
        {"tInt16", 16, OptionalSize(255), 2, 2, 2},
    };
    const DataDefinition model;
    for (const auto& c : cases) {
        // Only name, bit size and default alignment vary between cases; the other constructor
        // arguments stay empty.
        const DataType data_type(c.name, c.bit_size, "", {}, "", "", "", c.default_alignment);
        const TypeInfo info(data_type, model);
        EXPECT_EQ(info.getTypeBitSize(), c.bit_size) << c.name;
        EXPECT_EQ(info.getTypeByteSize(), c.byte_size) << c.name;
        // The unaligned byte size equals the byte size in every case.
        EXPECT_EQ(info.getTypeUnalignedByteSize(), c.byte_size) << c.name;
        EXPECT_EQ(info.getTypeAlignment(), c.alignment) << c.name;
        EXPECT_EQ(info.getTypeAlignedByteSize(), c.aligned_byte_size) << c.name;
        EXPECT_FALSE(info.isDynamic()) << c.name;
        EXPECT_TRUE(info.isValid()) << c.name;
    }
}

TEST(TypeInfoTest, DataTypeArraySizePlaysNoPart)
{
    // The array size 3 does not multiply the sizes: one 32-bit item stays 4 bytes.
    const DataType data_type("vector3", 32, "", OptionalSize(3));
    const TypeInfo info(data_type, DataDefinition());
    EXPECT_EQ(info.getTypeBitSize(), 32u);
    EXPECT_EQ(info.getTypeByteSize(), 4u);
}

TEST(TypeInfoTest, EnumTypeTakesTheSizesOfItsDataType)
{
    DataDefinition model;
    model.getDataTypes().add(DataType("myShort", 16, "", {}, "", "", "", OptionalSize(4)));
    const ddl::dd::datamodel::EnumType enum_type("colour", "myShort");
    const TypeInfo info(enum_type, model);
    EXPECT_EQ(info.getTypeBitSize(), 16u);
    EXPECT_EQ(info.getTypeByteSize(), 2u);
    // The alignment of 4 comes from myShort and pads its 2 bytes to an aligned size of 4.
    EXPECT_EQ(info.getTypeAlignment(), 4u);
    EXPECT_EQ(info.getTypeAlignedByteSize(), 4u);
    EXPECT_TRUE(info.isValid());
}

TEST(TypeInfoTest, EnumTypeWithoutItsDataTypeInTheModelIsInvalid)
{
    // A predefined type counts only once the model holds it.
    DataDefinition model;
    const ddl::dd::datamodel::EnumType enum_type("colour", "uint8_t");
    TypeInfo info(enum_type, model);
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.getTypeBitSize(), 0u);
    EXPECT_EQ(info.getTypeByteSize(), 0u);
    EXPECT_EQ(info.getTypeAlignment(), 0u);

    addPredefined(model, {"uint8_t"});
    // update recomputes the same TypeInfo in place once the model holds uint8_t.
    info.update(enum_type, model);
    EXPECT_TRUE(info.isValid());
    EXPECT_EQ(info.getTypeByteSize(), 1u);

    // Losing the data type again clears every size.
    DataDefinition empty;
    // update reads only the model it is given, so an empty one finds no data type and all sizes
    // drop to 0.
    info.update(enum_type, empty);
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.getTypeByteSize(), 0u);
}

// The memory layout checked against the compiler: the same structs are
// declared in C and as a description, and sizeof, offsetof and alignof must
// equal the computed sizes, positions and alignments. Where the description
// format differs from C by design, the format's own values are asserted.

#include "layout_test_model.h"

#include <ddl/dd/struct_type_access.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace layout_test;
using ddl::dd::StructTypeAccess;

namespace {

// One member of each predefined scalar type, mixed in size, so the compiler inserts padding
// between some of them.
struct CScalars {
    bool b;
    char c;
    int8_t i8;
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    int64_t i64;
    uint64_t u64;
    float f;
    double d;
};

// Padding between the members and at the end.
struct CPadded {
    uint8_t a;
    uint64_t b;
    uint16_t c;
    uint32_t d;
    char e;
};

// Tail padding, so an array of it has a stride above its data.
struct CSmall {
    uint16_t a;
    uint8_t b;
};

// Arrays of a struct with tail padding and of a scalar, each followed by a member that needs
// realignment.
struct CArrays {
    uint8_t head;
    CSmall items[3];
    uint32_t after;
    int16_t values[5];
    char tail;
};

// A padded struct nested between one-byte and two-byte members, so the nested struct's own
// alignment decides where it starts.
struct CNested {
    char tag;
    CPadded inner;
    uint16_t tail;
};

// An array of nested structs, used for path lookups with and without an index.
struct CDeep {
    CNested nested[2];
    bool last;
    float values[3];
};

// Packed, so every member is at alignment 1 and there is no padding between members or at the end.
struct __attribute__((packed)) CPacked {
    uint8_t a;
    uint32_t b;
    uint16_t c;
    double d;
    CSmall s;
    uint8_t e[3];
};

// Scalars only: its packed memory layout is also the serialized layout.
struct __attribute__((packed)) CWire {
    uint8_t a;
    uint32_t b;
    uint16_t c;
    double d;
    int8_t e[3];
    bool f;
    int64_t g;
};

// One member as the compiler lays it out. The offset, size and alignment come from offsetof,
// sizeof and alignof, not from hand-written numbers.
struct Member {
    const char* name;
    const char* type_name;
    size_t count;
    size_t offset;
    size_t size;
    size_t alignment;
};

// One C struct with its members in declaration order, plus the compiler's sizeof and alignof for
// it.
struct CStruct {
    const char* name;
    std::vector<Member> members;
    size_t size;
    size_t alignment;
};

// The element alignment is the member type's natural alignment, or 1 in a
// packed struct, as the compiler places it.
#define MEMBER(S, m, type_name, ctype, count) \
    Member{#m, type_name, count, offsetof(S, m), sizeof(S::m), alignof(ctype)}
// In a packed struct every element alignment is 1, whatever the member's type.
#define PACKED_MEMBER(S, m, type_name, count) \
    Member{#m, type_name, count, offsetof(S, m), sizeof(S::m), 1}

const std::vector<CStruct>& cStructs()
{
    // Built once on the first call and then shared by reference. describe and every test read the
    // same rows.
    static const std::vector<CStruct> structs = {
        {"CScalars",
         {MEMBER(CScalars, b, "bool", bool, 1), MEMBER(CScalars, c, "char", char, 1),
          MEMBER(CScalars, i8, "int8_t", int8_t, 1), MEMBER(CScalars, u8, "uint8_t", uint8_t, 1),
          MEMBER(CScalars, i16, "int16_t", int16_t, 1),
          MEMBER(CScalars, u16, "uint16_t", uint16_t, 1),
          MEMBER(CScalars, i32, "int32_t", int32_t, 1),
          MEMBER(CScalars, u32, "uint32_t", uint32_t, 1),
          MEMBER(CScalars, i64, "int64_t", int64_t, 1),
          MEMBER(CScalars, u64, "uint64_t", uint64_t, 1), MEMBER(CScalars, f, "float", float, 1),
          MEMBER(CScalars, d, "double", double, 1)},
         sizeof(CScalars), alignof(CScalars)},
        {"CPadded",
         {MEMBER(CPadded, a, "uint8_t", uint8_t, 1), MEMBER(CPadded, b, "uint64_t", uint64_t, 1),
          MEMBER(CPadded, c, "uint16_t", uint16_t, 1), MEMBER(CPadded, d, "uint32_t", uint32_t, 1),
          MEMBER(CPadded, e, "char", char, 1)},
         sizeof(CPadded), alignof(CPadded)},
        {"CSmall",
         {MEMBER(CSmall, a, "uint16_t", uint16_t, 1), MEMBER(CSmall, b, "uint8_t", uint8_t, 1)},
         sizeof(CSmall), alignof(CSmall)},
        {"CArrays",
         {MEMBER(CArrays, head, "uint8_t", uint8_t, 1), MEMBER(CArrays, items, "CSmall", CSmall, 3),
          MEMBER(CArrays, after, "uint32_t", uint32_t, 1),
          MEMBER(CArrays, values, "int16_t", int16_t, 5), MEMBER(CArrays, tail, "char", char, 1)},
         sizeof(CArrays), alignof(CArrays)},
        {"CNested",
         {MEMBER(CNested, tag, "char", char, 1), MEMBER(CNested, inner, "CPadded", CPadded, 1),
          MEMBER(CNested, tail, "uint16_t", uint16_t, 1)},
         sizeof(CNested), alignof(CNested)},
        {"CDeep",
         {MEMBER(CDeep, nested, "CNested", CNested, 2), MEMBER(CDeep, last, "bool", bool, 1),
          MEMBER(CDeep, values, "float", float, 3)},
         sizeof(CDeep), alignof(CDeep)},
        {"CPacked",
         {PACKED_MEMBER(CPacked, a, "uint8_t", 1), PACKED_MEMBER(CPacked, b, "uint32_t", 1),
          PACKED_MEMBER(CPacked, c, "uint16_t", 1), PACKED_MEMBER(CPacked, d, "double", 1),
          PACKED_MEMBER(CPacked, s, "CSmall", 1), PACKED_MEMBER(CPacked, e, "uint8_t", 3)},
         sizeof(CPacked), alignof(CPacked)},
        {"CWire",
         {PACKED_MEMBER(CWire, a, "uint8_t", 1), PACKED_MEMBER(CWire, b, "uint32_t", 1),
          PACKED_MEMBER(CWire, c, "uint16_t", 1), PACKED_MEMBER(CWire, d, "double", 1),
          PACKED_MEMBER(CWire, e, "int8_t", 3), PACKED_MEMBER(CWire, f, "bool", 1),
          PACKED_MEMBER(CWire, g, "int64_t", 1)},
         sizeof(CWire), alignof(CWire)},
    };
    return structs;
}

#undef MEMBER
#undef PACKED_MEMBER

/// Every C struct as a description of that language version; `with_alignment`
/// false leaves the struct alignment attributes unset.
DataDefinition describe(const Version& version, bool with_alignment = true)
{
    DataDefinition model;
    // The predefined types are named after the C types, so member type names can be used directly
    // as element types.
    addPredefined(model, {"bool", "char", "int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t",
                          "uint32_t", "int64_t", "uint64_t", "float", "double"});
    for (const auto& c_struct : cStructs()) {
        std::vector<El> elements;
        for (const auto& member : c_struct.members) {
            // Each member becomes an element with its compiler alignment and array count. An array
            // member keeps its element type and gets the count.
            elements.push_back(
                El(member.name, member.type_name).align(member.alignment).array(member.count));
        }
        // The struct alignment is alignof of the C struct, or left unset when with_alignment is
        // false.
        addStruct(model, c_struct.name, elements,
                  with_alignment ? OptionalSize(c_struct.alignment) : OptionalSize(), version);
    }
    // Every struct is added before any is laid out. Structs that nest others, such as CNested with
    // CPadded, are in the model by then.
    for (const auto& c_struct : cStructs()) {
        layOut(model, c_struct.name);
    }
    return model;
}

// Finds a row by name with a linear search. An unknown name throws std::runtime_error instead of
// returning a row.
const CStruct& cStruct(const std::string& name)
{
    for (const auto& c_struct : cStructs()) {
        if (name == c_struct.name) {
            return c_struct;
        }
    }
    throw std::runtime_error("no C struct " + name);
}

} // namespace

// For 3.0, 4.0 and 4.1, the computed struct size, aligned size and alignment must each equal
// sizeof and alignof. Each element's memory position and size must equal offsetof and sizeof of
// its member.
TEST(LayoutCompilerTest, MemoryLayoutEqualsTheCompilersFrom30)
{
    for (const Version& version : {Version::version_3_0, Version::version_4_0, Version::version_4_1}) {
        const DataDefinition model = describe(version);
        for (const auto& c_struct : cStructs()) {
            const std::string label = ddl::dd::toString(version) + " " + c_struct.name;
            const StructTypeAccess access(model.getStructTypes().get(c_struct.name));
            ASSERT_TRUE(access.isValid()) << label;
            EXPECT_EQ(access.getTypeByteSize(), c_struct.size) << label;
            // The aligned byte size must also equal sizeof, so tail padding is counted from 3.0
            // on.
            EXPECT_EQ(access.getTypeInfo()->getTypeAlignedByteSize(), c_struct.size) << label;
            EXPECT_EQ(access.getTypeInfo()->getTypeAlignment(), c_struct.alignment) << label;
            EXPECT_TRUE(access.getTypeInfo()->isValid()) << label;
            for (const auto& member : c_struct.members) {
                const auto element = access.getElementByPath(member.name);
                ASSERT_TRUE(element.isValid()) << label << "." << member.name;
                EXPECT_EQ(element.getDeserializedBytePos(), member.offset)
                    << label << "." << member.name;
                EXPECT_EQ(element.getDeserializedByteSize(), member.size)
                    << label << "." << member.name;
            }
        }
    }
}

TEST(LayoutCompilerTest, NestedPathsEqualTheCompilersOffsets)
{
    const DataDefinition model = describe(Version::version_4_1);
    const StructTypeAccess access(model.getStructTypes().get("CDeep"));
    struct Case {
        const char* path;
        size_t offset;
    };
    // Paths go through array items and nested members. "nested.tag" has no index and resolves to
    // item 0.
    const Case cases[] = {
        {"nested[1].inner.d", offsetof(CDeep, nested[1].inner.d)},
        {"nested[0].inner.e", offsetof(CDeep, nested[0].inner.e)},
        {"nested[1].tail", offsetof(CDeep, nested[1].tail)},
        {"nested.tag", offsetof(CDeep, nested[0].tag)},
        {"last", offsetof(CDeep, last)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(access.getElementByPath(c.path).getDeserializedBytePos(), c.offset) << c.path;
    }
    // The element path carries its array position. Passing that position to getDeserializedBytePos
    // gives the start of item 2, not of the array.
    const auto values = access.getElementByPath("values[2]");
    EXPECT_EQ(values.getDeserializedBytePos(values.getArrayPos().getValue()),
              offsetof(CDeep, values[2]));
}

TEST(LayoutCompilerTest, PackedScalarsAreAlsoTheSerializedLayout)
{
    const DataDefinition model = describe(Version::version_4_1);
    const CStruct& wire = cStruct("CWire");
    const StructTypeAccess access(model.getStructTypes().get("CWire"));
    // The serialized bit size is the packed struct's size times 8, so no padding bits are added.
    EXPECT_EQ(access.getTypeBitSize(), wire.size * 8);
    for (const auto& member : wire.members) {
        EXPECT_EQ(access.getElementByPath(member.name).getSerializedBytePos(), member.offset)
            << member.name;
    }
}

// The 2.0 rules drop the padding after the last array item and at the end of the struct. Positions
// inside the struct still follow C.
TEST(LayoutCompilerTest, Before30TheLastArrayItemAndTheStructAreUnpadded)
{
    const DataDefinition model = describe(Version::version_2_0);
    const auto arrays = StructTypeAccess(model.getStructTypes().get("CArrays"));
    // CSmall is 3 bytes with a stride of 4: 4 * 2 + 3 instead of 12.
    EXPECT_EQ(arrays.getElementByPath("items").getDeserializedByteSize(), 11u);
    // The member after the array still lands at its C offset, because its own alignment pads again
    // after the shortened array.
    EXPECT_EQ(arrays.getElementByPath("after").getDeserializedBytePos(), offsetof(CArrays, after));
    // The struct ends right after its last member without tail padding, one byte short of sizeof
    // here. The aligned size below rounds back up to sizeof.
    EXPECT_EQ(arrays.getTypeByteSize(), sizeof(CArrays) - 1);
    EXPECT_EQ(arrays.getTypeInfo()->getTypeAlignedByteSize(), sizeof(CArrays));

    const auto small = StructTypeAccess(model.getStructTypes().get("CSmall"));
    // CSmall ends after its 2-byte and 1-byte members, at 3 bytes, while its aligned size matches
    // sizeof.
    EXPECT_EQ(small.getTypeByteSize(), 3u);
    EXPECT_EQ(small.getTypeInfo()->getTypeAlignedByteSize(), sizeof(CSmall));

    const auto padded = StructTypeAccess(model.getStructTypes().get("CPadded"));
    // Without tail padding, CPadded ends one byte after the offset of its last member, e.
    EXPECT_EQ(padded.getTypeByteSize(), offsetof(CPadded, e) + 1);
}

TEST(LayoutCompilerTest, UnsetStructAlignmentAddsNoTailPadding)
{
    const DataDefinition model = describe(Version::version_4_1, false);
    const auto padded = StructTypeAccess(model.getStructTypes().get("CPadded"));
    // With no alignment attribute, the struct alignment is reported as 0.
    EXPECT_EQ(padded.getTypeInfo()->getTypeAlignment(), 0u);
    EXPECT_EQ(padded.getTypeByteSize(), offsetof(CPadded, e) + 1);
    // The members are still placed by their own alignments.
    EXPECT_EQ(padded.getElementByPath("d").getDeserializedBytePos(), offsetof(CPadded, d));

    // Nested in another struct, the element takes the nested type's alignment
    // of 0, that is 1, where no element alignment is given.
    DataDefinition nested = describe(Version::version_4_1, false);
    // Neither element has an alignment given, and "inner" follows a one-byte head.
    addStruct(nested, "holder", {El("head", "uint8_t"), El("inner", "CPadded")});
    layOut(nested, "holder");
    EXPECT_EQ(StructTypeAccess(nested.getStructTypes().get("holder"))
                  .getElementByPath("inner")
                  .getDeserializedBytePos(),
              1u);
}

TEST(LayoutCompilerTest, BitCountsAndDynamicArraysFollowTheFormat)
{
    DataDefinition model = describe(Version::version_4_1);
    addStruct(model, "format",
              {El("flags", "uint32_t").numBits(3).align(4), El("count", "uint32_t").align(4),
               El("values", "uint16_t").dynamicArray("count").align(2),
               El("trailer", "uint64_t").align(8)},
              OptionalSize(8));
    // The returned layout information is used below to check that the whole type counts as
    // dynamic.
    const TypeInfo& type_info = layOut(model, "format");
    const StructTypeAccess access(model.getStructTypes().get("format"));

    // A bit count shrinks the serialized element only; memory keeps the type.
    const auto flags = access.getElementByPath("flags");
    // The serialized element holds only the 3 bits given, while its memory size stays the full
    // 4-byte uint32_t.
    EXPECT_EQ(flags.getSerializedBitSize(), 3u);
    EXPECT_EQ(flags.getDeserializedByteSize(), 4u);
    // Serialized, "count" follows the 3 flag bits at byte 1. In memory it sits at byte 4, after
    // the full flags member.
    EXPECT_EQ(access.getElementByPath("count").getSerializedBytePos(), 1u);
    EXPECT_EQ(access.getElementByPath("count").getDeserializedBytePos(), 4u);

    // The dynamic array ends the static part; what follows has no static
    // position and stands at 0.
    EXPECT_TRUE(access.getElementByPath("values").isDynamic());
    const auto trailer = access.getElementByPath("trailer");
    EXPECT_TRUE(trailer.isAfterDynamic());
    // "trailer" follows the dynamic array, so it has no static memory position and reports 0.
    EXPECT_EQ(trailer.getDeserializedBytePos(), 0u);
    EXPECT_TRUE(type_info.isDynamic());
    // The static size is 8: flags take 4 bytes and count takes 4 bytes. The dynamic array and the
    // trailer after it add nothing.
    EXPECT_EQ(access.getTypeByteSize(), 8u);
}

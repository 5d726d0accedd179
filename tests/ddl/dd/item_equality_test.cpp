// Which fields the equality of each model item compares. The containers rely
// on it to tell an equal duplicate from a name clash.

#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ddl::dd;
using namespace ddl::dd::datamodel;

/// Each row builds the right-hand item from the left-hand one's values with
/// one difference, and says whether the two are still equal.
template <typename T>
struct EqualityCase {
    // Label printed when a row fails.
    const char* what;
    // Builds the right-hand item anew for each row, so no row sees another row's changes.
    std::function<T()> other;
    // Whether the item built by this row equals the base.
    bool equal;
};

// For each row, both == and != are checked, so the two operators must always give opposite
// results.
template <typename T>
void expectEquality(const T& base, const std::vector<EqualityCase<T>>& cases)
{
    for (const auto& c : cases) {
        // Built once and used for both checks, so both compare the same object.
        const T other = c.other();
        EXPECT_EQ(base == other, c.equal) << c.what;
        EXPECT_EQ(base != other, !c.equal) << c.what;
    }
}

TEST(ItemEqualityTest, DataType)
{
    // Base values: description "d", min "0", max "9", alignment 4. The second row changes all four
    // at once and must still be equal.
    const DataType base("dt", 32, "d", OptionalSize(), "u", "0", "9", OptionalSize(4));
    // Description, limits and alignment are left out of the comparison. An array size of 0 or 1
    // counts as unset, and any other array size, the name, the bit size or the unit makes the
    // types differ.
    expectEquality<DataType>(
        base,
        {
            {"same", [] { return DataType("dt", 32, "d", OptionalSize(), "u", "0", "9", OptionalSize(4)); }, true},
            {"description, limits, alignment",
             [] { return DataType("dt", 32, "x", OptionalSize(), "u", "1", "8", OptionalSize(8)); }, true},
            {"array size 1 equals unset", [] { return DataType("dt", 32, "d", OptionalSize(1), "u"); }, true},
            {"array size 0 equals unset", [] { return DataType("dt", 32, "d", OptionalSize(0), "u"); }, true},
            {"array size 2", [] { return DataType("dt", 32, "d", OptionalSize(2), "u"); }, false},
            {"name", [] { return DataType("dt2", 32, "d", OptionalSize(), "u"); }, false},
            {"bit size", [] { return DataType("dt", 16, "d", OptionalSize(), "u"); }, false},
            {"unit", [] { return DataType("dt", 32, "d", OptionalSize(), "v"); }, false},
        });
    // Two set array sizes above 1 that differ also make the types differ.
    EXPECT_NE(DataType("dt", 8, "", OptionalSize(2)), DataType("dt", 8, "", OptionalSize(3)));
}

TEST(ItemEqualityTest, EnumTypeAndKeyValuePair)
{
    // Two elements, so one row can swap their order and another can drop one.
    const EnumType base("en", "dt", {KeyValuePair("a", "1"), KeyValuePair("b", "2")});
    // Element order is ignored, but every element's key and value, the name and the data type are
    // compared.
    expectEquality<EnumType>(
        base,
        {
            {"elements in another order",
             [] { return EnumType("en", "dt", {KeyValuePair("b", "2"), KeyValuePair("a", "1")}); }, true},
            {"one element fewer", [] { return EnumType("en", "dt", {KeyValuePair("a", "1")}); }, false},
            {"an element's value",
             [] { return EnumType("en", "dt", {KeyValuePair("a", "1"), KeyValuePair("b", "3")}); }, false},
            {"name", [] { return EnumType("en2", "dt", {KeyValuePair("a", "1"), KeyValuePair("b", "2")}); },
             false},
            {"data type", [] { return EnumType("en", "x", {KeyValuePair("a", "1"), KeyValuePair("b", "2")}); },
             false},
        });
    // A pair is equal only if both the key and the value match, as the two rows after this show.
    EXPECT_EQ(KeyValuePair("k", "v"), KeyValuePair("k", "v"));
    EXPECT_NE(KeyValuePair("k", "v"), KeyValuePair("k", "w"));
    EXPECT_NE(KeyValuePair("k", "v"), KeyValuePair("j", "v"));
}

// Every field is set to a non-empty or non-default value, so each change in the struct element
// test really moves a field away from its base.
StructType::Element element(const std::string& name)
{
    return StructType::Element(name, "dt", StructType::DeserializedInfo(4),
                               StructType::SerializedInfo({0, 1, 0, 8}), ArraySize(1), "desc",
                               "comment", "unit", "value", "min", "max", "default", "scale", "offset");
}

TEST(ItemEqualityTest, StructElement)
{
    using Element = StructType::Element;
    using Change = std::function<void(Element&)>;
    // One row per field: a change applied to a fresh element, and whether it still equals the
    // base.
    struct Case {
        const char* what;
        Change change;
        bool equal;
    };
    // As in the element copy tests, description, comment and default are the only texts left out.
    // Every positional and layout field is compared, including unsetting the bit position.
    const Case cases[] = {
        {"description", [](Element& e) { e.setDescription("x"); }, true},
        {"comment", [](Element& e) { e.setComment("x"); }, true},
        {"default", [](Element& e) { e.setDefault("x"); }, true},
        {"name", [](Element& e) { e.setName("x"); }, false},
        {"type name", [](Element& e) { e.setTypeName("x"); }, false},
        {"unit name", [](Element& e) { e.setUnitName("x"); }, false},
        {"value", [](Element& e) { e.setValue("x"); }, false},
        {"min", [](Element& e) { e.setMin("x"); }, false},
        {"max", [](Element& e) { e.setMax("x"); }, false},
        {"scale", [](Element& e) { e.setScale("x"); }, false},
        {"offset", [](Element& e) { e.setOffset("x"); }, false},
        {"array size", [](Element& e) { e.setArraySize(ArraySize(2)); }, false},
        {"byte position", [](Element& e) { e.setBytePos(OptionalSize(1)); }, false},
        {"bit position", [](Element& e) { e.setBitPos(OptionalSize()); }, false},
        {"bit count", [](Element& e) { e.setNumBits(OptionalSize(7)); }, false},
        {"byte order", [](Element& e) { e.setByteOrder(ByteOrder::big_endian); }, false},
        {"alignment", [](Element& e) { e.setAlignment(8); }, false},
    };
    // Built by the same helper as each "other", so the only difference is the change a row
    // applies.
    const Element base = element("a");
    for (const auto& c : cases) {
        // A fresh element per row, so changes do not pile up.
        Element other = element("a");
        c.change(other);
        EXPECT_EQ(base == other, c.equal) << c.what;
    }
}

TEST(ItemEqualityTest, StructType)
{
    // Struct alignment 4 and comment "c", with elements "a" and "b" from the helper.
    const StructType base("st", "1", OptionalSize(4), "c", Version::version_4_1, {element("a"), element("b")});
    // Only the comment is ignored. Unlike enum elements, struct elements compare in order, so
    // swapping them makes the types differ. Removing the alignment also counts as a difference.
    expectEquality<StructType>(
        base,
        {
            {"comment",
             [] { return StructType("st", "1", OptionalSize(4), "x", Version::version_4_1, {element("a"), element("b")}); },
             true},
            {"elements in another order",
             [] { return StructType("st", "1", OptionalSize(4), "c", Version::version_4_1, {element("b"), element("a")}); },
             false},
            {"one element fewer",
             [] { return StructType("st", "1", OptionalSize(4), "c", Version::version_4_1, {element("a")}); }, false},
            {"version",
             [] { return StructType("st", "2", OptionalSize(4), "c", Version::version_4_1, {element("a"), element("b")}); },
             false},
            {"language version",
             [] { return StructType("st", "1", OptionalSize(4), "c", Version::version_4_0, {element("a"), element("b")}); },
             false},
            {"alignment",
             [] { return StructType("st", "1", OptionalSize(), "c", Version::version_4_1, {element("a"), element("b")}); },
             false},
            {"name",
             [] { return StructType("s2", "1", OptionalSize(4), "c", Version::version_4_1, {element("a"), element("b")}); },
             false},
        });
}

TEST(ItemEqualityTest, StreamMetaTypeAndStream)
{
    // Two properties, so one row can swap their order.
    const StreamMetaType meta("m", "1", "p", {KeyValuePair("a", "x"), KeyValuePair("b", "y")});
    // The order of properties is ignored. The parent, the version and each property's type are
    // compared.
    expectEquality<StreamMetaType>(
        meta,
        {
            {"properties in another order",
             [] { return StreamMetaType("m", "1", "p", {KeyValuePair("b", "y"), KeyValuePair("a", "x")}); }, true},
            {"parent", [] { return StreamMetaType("m", "1", "q", {KeyValuePair("a", "x"), KeyValuePair("b", "y")}); },
             false},
            {"version", [] { return StreamMetaType("m", "2", "p", {KeyValuePair("a", "x"), KeyValuePair("b", "y")}); },
             false},
            {"a property's type",
             [] { return StreamMetaType("m", "1", "p", {KeyValuePair("a", "x"), KeyValuePair("b", "z")}); }, false},
        });

    // Struct "b" has byte position 4, so one row can change it to 5.
    const Stream stream("s", "st", "d", {Stream::Struct("a", "st"), Stream::Struct("b", "st", OptionalSize(4))});
    // The description is ignored. Unlike the meta type's properties, the order of structs matters,
    // and so do their number, each struct's byte position and the stream type.
    expectEquality<Stream>(
        stream,
        {
            {"description",
             [] { return Stream("s", "st", "x", {Stream::Struct("a", "st"), Stream::Struct("b", "st", OptionalSize(4))}); },
             true},
            {"structs in another order",
             [] { return Stream("s", "st", "d", {Stream::Struct("b", "st", OptionalSize(4)), Stream::Struct("a", "st")}); },
             false},
            {"one more struct",
             [] {
                 return Stream("s", "st", "d",
                               {Stream::Struct("a", "st"), Stream::Struct("b", "st", OptionalSize(4)),
                                Stream::Struct("c", "st")});
             },
             false},
            {"a struct's byte position",
             [] { return Stream("s", "st", "d", {Stream::Struct("a", "st"), Stream::Struct("b", "st", OptionalSize(5))}); },
             false},
            {"stream type",
             [] { return Stream("s", "x", "d", {Stream::Struct("a", "st"), Stream::Struct("b", "st", OptionalSize(4))}); },
             false},
        });
    // Two structs without a byte position are equal whatever else they hold.
    EXPECT_EQ(Stream::Struct("a", "st"), Stream::Struct("a", "st", OptionalSize()));
    // A struct built without a byte position reports it as unset.
    EXPECT_FALSE(Stream::Struct("a", "st").getBytePos().isValid());
}

TEST(ItemEqualityTest, Units)
{
    // Base units compare name and symbol. The third text is left out.
    EXPECT_EQ(BaseUnit("Metre", "m", "one"), BaseUnit("Metre", "m", "other"));
    EXPECT_NE(BaseUnit("Metre", "m", "one"), BaseUnit("Metre", "M", "one"));
    EXPECT_NE(BaseUnit("Metre", "m", "one"), BaseUnit("Meter", "m", "one"));

    // Unit prefixes compare all three fields, including the sign of the power.
    EXPECT_EQ(UnitPrefix("yocto", "y", -24), UnitPrefix("yocto", "y", -24));
    EXPECT_NE(UnitPrefix("yocto", "y", -24), UnitPrefix("yocto", "y", 24));
    EXPECT_NE(UnitPrefix("yocto", "y", -24), UnitPrefix("yocto", "Y", -24));

    // A reference unit with a power of 2 and a prefix, so both the power and the prefix can be
    // varied.
    const Unit::RefUnit metre("Metre", 2, "kilo");
    const Unit::RefUnit second("Second", -2, "");
    const Unit unit("u", "1", "2", "3", {metre, second});
    // The order of references is ignored. The number of references, each reference's power, the
    // name and the three texts are compared.
    expectEquality<Unit>(
        unit,
        {
            {"references in another order", [&] { return Unit("u", "1", "2", "3", {second, metre}); }, true},
            {"one more reference",
             [&] { return Unit("u", "1", "2", "3", {second, metre, Unit::RefUnit("Mole", 1, "")}); }, false},
            {"a reference's power",
             [&] { return Unit("u", "1", "2", "3", {metre, Unit::RefUnit("Second", 2, "")}); }, false},
            {"numerator", [&] { return Unit("u", "x", "2", "3", {metre, second}); }, false},
            {"denominator", [&] { return Unit("u", "1", "x", "3", {metre, second}); }, false},
            {"offset", [&] { return Unit("u", "1", "2", "x", {metre, second}); }, false},
            {"name", [&] { return Unit("v", "1", "2", "3", {metre, second}); }, false},
        });
    // A default-built reference unit equals one with an empty name, power 0 and an empty prefix.
    EXPECT_EQ(Unit::RefUnit(), Unit::RefUnit("", 0, ""));
    // Dropping only the prefix makes two reference units differ.
    EXPECT_NE(metre, Unit::RefUnit("Metre", 2, ""));
}

TEST(ItemEqualityTest, Header)
{
    // Two declarations, so one row can swap their order.
    const Header base(Version::version_4_1, "a", "c", "d", "e", {KeyValuePair("x", "1"), KeyValuePair("y", "2")});
    // The order of declarations is ignored. The language version, author, both dates, description
    // and each declaration's value are compared, so a change to any of them makes the headers
    // differ.
    expectEquality<Header>(
        base,
        {
            {"declarations in another order",
             [] { return Header(Version::version_4_1, "a", "c", "d", "e", {KeyValuePair("y", "2"), KeyValuePair("x", "1")}); },
             true},
            {"version",
             [] { return Header(Version::version_4_0, "a", "c", "d", "e", {KeyValuePair("x", "1"), KeyValuePair("y", "2")}); },
             false},
            {"author",
             [] { return Header(Version::version_4_1, "b", "c", "d", "e", {KeyValuePair("x", "1"), KeyValuePair("y", "2")}); },
             false},
            {"creation date",
             [] { return Header(Version::version_4_1, "a", "x", "d", "e", {KeyValuePair("x", "1"), KeyValuePair("y", "2")}); },
             false},
            {"change date",
             [] { return Header(Version::version_4_1, "a", "c", "x", "e", {KeyValuePair("x", "1"), KeyValuePair("y", "2")}); },
             false},
            {"description",
             [] { return Header(Version::version_4_1, "a", "c", "d", "x", {KeyValuePair("x", "1"), KeyValuePair("y", "2")}); },
             false},
            {"a declaration's value",
             [] { return Header(Version::version_4_1, "a", "c", "d", "e", {KeyValuePair("x", "1"), KeyValuePair("y", "3")}); },
             false},
        });
}

} // namespace

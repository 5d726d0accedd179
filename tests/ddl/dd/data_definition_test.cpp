// The plain data definition: name spaces, look-ups, the pristine flag, and
// copies and moves that own their items.

#include "definition_recorder.h"

#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ddl_model_test {
namespace {

using ddl::dd::Error;
using ddl::dd::OptionalSize;
using ddl::dd::TypeOfType;
using ddl::dd::TypeOfUnit;
using ddl::dd::Version;

/// The text of the error that the action throws; "" when it throws none.
std::string errorOf(const std::function<void()>& action)
{
    // Only Error is caught, so any other exception escapes and fails the calling test. Returning
    // an empty text when nothing is thrown lets a case that expects no clash compare equal to an
    // empty expected string.
    try {
        action();
    }
    catch (const Error& error) {
        return error.what();
    }
    return "";
}

using Adder = std::function<void(DataDefinition&, const std::string&)>;

// One kind of item for the table-driven tests. name labels failures, container is the prefix of
// the expected error text, and add inserts an item of that kind under the given name with all
// other constructor arguments fixed.
struct Kind {
    const char* name;
    const char* container;
    Adder add;
};

const Kind base_unit{"base unit", "datamodel::DataDefinition::BaseUnit",
                     [](DataDefinition& d, const std::string& n) { d.getBaseUnits().add(BaseUnit(n, "s", "")); }};
const Kind unit_prefix{"unit prefix", "datamodel::DataDefinition::UnitPrefixes",
                       [](DataDefinition& d, const std::string& n) { d.getUnitPrefixes().add(UnitPrefix(n, "p", 1)); }};
const Kind unit{"unit", "datamodel::DataDefinition::Units",
                [](DataDefinition& d, const std::string& n) { d.getUnits().add(Unit(n, "1", "1", "0")); }};
const Kind data_type{"data type", "datamodel::DataDefinition::DataTypes",
                     [](DataDefinition& d, const std::string& n) { d.getDataTypes().add(DataType(n, 8)); }};
const Kind enum_type{"enum type", "datamodel::DataDefinition::EnumTypes",
                     [](DataDefinition& d, const std::string& n) { d.getEnumTypes().add(EnumType(n, "tUInt8")); }};
const Kind struct_type{"struct type", "datamodel::DataDefinition::StructTypes",
                       [](DataDefinition& d, const std::string& n) { d.getStructTypes().add(StructType(n)); }};
const Kind stream_meta_type{"stream meta type", "datamodel::DataDefinition::StreamMetaTypes",
                            [](DataDefinition& d, const std::string& n) {
                                d.getStreamMetaTypes().add(StreamMetaType(n));
                            }};
const Kind stream{"stream", "datamodel::DataDefinition::Streams",
                  [](DataDefinition& d, const std::string& n) { d.getStreams().add(Stream(n, "x")); }};

// Each case puts an item x into a fresh definition and then adds a second item x. By the table,
// base units clash with units, and data, enum and struct types clash with each other. Stream meta
// types clash with struct types but not with data or enum types. Prefixes, streams, and data type
// against base unit stay apart.
TEST(DataDefinitionTest, NameSpaces)
{
    struct Case {
        const Kind& held;
        const Kind& added;
        bool clash;
    };
    const Case cases[] = {
        {base_unit, unit, true},
        {unit, base_unit, true},
        {unit, unit_prefix, false},
        {unit_prefix, base_unit, false},
        {data_type, enum_type, true},
        {enum_type, struct_type, true},
        {struct_type, data_type, true},
        {stream_meta_type, struct_type, true},
        {struct_type, stream_meta_type, true},
        {stream_meta_type, data_type, false},
        {stream_meta_type, enum_type, false},
        {stream, struct_type, false},
        {struct_type, stream, false},
        {data_type, base_unit, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.added.name) + " after " + c.held.name;
        DataDefinition definition;
        c.held.add(definition, "x");
        // The error comes from the container of the item being added. For unit after base unit the
        // expected text is datamodel::DataDefinition::Units::add(x): value with the given name
        // already exists.
        const std::string expected =
            c.clash ? std::string(c.added.container) + "::add(x): value with the given name already exists"
                    : "";
        EXPECT_EQ(errorOf([&] { c.added.add(definition, "x"); }), expected) << what;
    }
}

TEST(DataDefinitionTest, TypeAndUnitLookups)
{
    DataDefinition definition;
    // The stream meta type comes first, so adding a data type of the same name is legal, as
    // NameSpaces allows, and the lookup can show which kind wins.
    stream_meta_type.add(definition, "shared");
    data_type.add(definition, "shared");
    enum_type.add(definition, "e");
    struct_type.add(definition, "s");
    stream_meta_type.add(definition, "m");
    base_unit.add(definition, "b");
    unit.add(definition, "u");
    unit_prefix.add(definition, "p");

    // A data type that shares its name with a stream meta type wins.
    EXPECT_EQ(definition.getTypeOfType("shared"), TypeOfType::data_type);
    EXPECT_EQ(definition.getTypeOfType("e"), TypeOfType::enum_type);
    EXPECT_EQ(definition.getTypeOfType("s"), TypeOfType::struct_type);
    EXPECT_EQ(definition.getTypeOfType("m"), TypeOfType::stream_meta_type);
    // A base unit is not a type. containsType agrees with getTypeOfType: m is found, but the unit
    // u is not.
    EXPECT_EQ(definition.getTypeOfType("b"), TypeOfType::none);
    EXPECT_TRUE(definition.containsType("m"));
    EXPECT_FALSE(definition.containsType("u"));

    EXPECT_EQ(definition.getTypeOfUnit("b"), TypeOfUnit::base_unit);
    EXPECT_EQ(definition.getTypeOfUnit("u"), TypeOfUnit::unit);
    // Prefixes stay out of the unit lookup, so p gives none.
    EXPECT_EQ(definition.getTypeOfUnit("p"), TypeOfUnit::none);
    EXPECT_TRUE(definition.containsUnit("u"));
    EXPECT_FALSE(definition.containsUnit("p"));
}

// A rename through access() is checked by the renamed item's own container against the other
// containers of its name space, with the same rules as adding.
TEST(DataDefinitionTest, RenameIntoAnotherKindsNameFails)
{
    DataDefinition definition;
    data_type.add(definition, "d");
    enum_type.add(definition, "e");
    base_unit.add(definition, "b");
    unit.add(definition, "u");
    stream_meta_type.add(definition, "m");
    struct_type.add(definition, "s");

    struct Case {
        const char* what;
        std::function<void()> rename;
        const char* text;
    };
    // Each case renames an item into a name held by another kind. The error names the renamed
    // item's container and the target name, e.g. EnumTypes::modelChanged(d) when enum e becomes d.
    const Case cases[] = {
        {"enum type to data type", [&] { definition.getEnumTypes().access("e")->setName("d"); },
         "datamodel::DataDefinition::EnumTypes::modelChanged(d): Renaming not possible. Value with the "
         "given name already exists"},
        {"unit to base unit", [&] { definition.getUnits().access("u")->setName("b"); },
         "datamodel::DataDefinition::Units::modelChanged(b): Renaming not possible. Value with the given "
         "name already exists"},
        {"struct type to stream meta type", [&] { definition.getStructTypes().access("s")->setName("m"); },
         "datamodel::DataDefinition::StructTypes::modelChanged(m): Renaming not possible. Value with the "
         "given name already exists"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.rename), c.text) << c.what;
    }
    // A refused rename leaves the item under its old name.
    EXPECT_EQ(definition.getEnumTypes().get("e")->getName(), "e");
    EXPECT_EQ(definition.getUnits().get("u")->getName(), "u");
    EXPECT_EQ(definition.getStructTypes().get("s")->getName(), "s");

    // A data type may take a stream meta type's name.
    definition.getDataTypes().access("d")->setName("m");
    // A data type and a stream meta type are now both called m, and the data type wins the lookup.
    EXPECT_EQ(definition.getTypeOfType("m"), TypeOfType::data_type);
}

// A default definition is pristine, at version 4.1, with a matching header and no items. The sum
// is zero only if each unsigned size is zero.
TEST(DataDefinitionTest, NewDefinition)
{
    const DataDefinition latest;
    EXPECT_TRUE(latest.isPristine());
    EXPECT_EQ(latest.getVersion(), Version::version_4_1);
    EXPECT_EQ(*latest.getHeader(), Header(Version::version_4_1));
    EXPECT_EQ(latest.getDataTypes().getSize() + latest.getStructTypes().getSize() +
                  latest.getBaseUnits().getSize() + latest.getStreams().getSize(),
              0u);
    EXPECT_EQ(DataDefinition(Version::version_3_0).getVersion(), Version::version_3_0);
}

TEST(DataDefinitionTest, PristineUntilTheFirstChange)
{
    // Each change runs on its own fresh definition. Even setting the current version, or setting
    // the header to itself, clears the flag, so the flag tracks calls, not differences.
    const std::function<void(DataDefinition&)> changes[] = {
        [](DataDefinition& d) { data_type.add(d, "x"); },
        [](DataDefinition& d) { unit_prefix.add(d, "x"); },
        [](DataDefinition& d) { d.getHeader()->setAuthor("me"); },
        [](DataDefinition& d) { d.setVersion(Version::version_4_1); },
        [](DataDefinition& d) { d.setHeader(*d.getHeader()); },
    };
    for (const auto& change : changes) {
        DataDefinition definition;
        change(definition);
        EXPECT_FALSE(definition.isPristine());
        EXPECT_FALSE(DataDefinition(definition).isPristine());
    }
    DataDefinition fresh;
    // Copying keeps the flag as it is, so a copy of an untouched definition stays pristine and a
    // copy of a changed one does not.
    EXPECT_TRUE(DataDefinition(fresh).isPristine());
}

TEST(DataDefinitionTest, CopyOwnsHeaderAndItems)
{
    DataDefinition source;
    source.getHeader()->setAuthor("source");
    data_type.add(source, "d");
    // Both elements use data type d, so the copy must duplicate the nested element containers too.
    source.getStructTypes().add(StructType("s", "", {}, "", Version::version_4_1,
                                           {StructType::Element("a", "d"), StructType::Element("b", "d")}));
    // The recorder is attached before copying, to show that nothing done to the copy reaches the
    // source.
    DefinitionRecorder source_recorder(source);

    DataDefinition copy(source);
    DefinitionRecorder copy_recorder(copy);
    // The copy holds its own header object rather than sharing the source's.
    EXPECT_NE(copy.getHeader(), source.getHeader());
    copy.getHeader()->setAuthor("copy");
    copy.getDataTypes().access("d")->setName("d2");
    copy.getStructTypes().access("s")->getElements().access("a")->setName("z");
    data_type.add(copy, "new");

    EXPECT_EQ(source.getHeader()->getAuthor(), "source");
    EXPECT_TRUE(source.getDataTypes().contains("d"));
    EXPECT_FALSE(source.getDataTypes().contains("new"));
    EXPECT_TRUE(source.getStructTypes().get("s")->getElements().contains("a"));
    EXPECT_TRUE(copy.getStructTypes().get("s")->getElements().contains("z"));
    // The copy's containers report to the copy, and only there.
    EXPECT_TRUE(source_recorder.announcements.empty());
    // The announcements come in order: the author, the data type rename as two entries, the
    // element rename as two entries under struct type s, and then the new data type.
    EXPECT_EQ(copy_recorder.announcements, (std::vector<Announcement>{
                                               {"header", 0, "", "author"},
                                               {"data_type", 3, "d2", "d"},
                                               {"data_type", 0, "d2", "name"},
                                               {"struct_type", 7, "s", "a"},
                                               {"struct_type", 6, "s", "name"},
                                               {"data_type", 2, "new", "new"},
                                           }));

    // A name clash in the copy is checked against the copy's own name space.
    EXPECT_THROW(enum_type.add(copy, "d2"), Error);
    EXPECT_NO_THROW(enum_type.add(source, "d2"));
}

TEST(DataDefinitionTest, AssignmentKeepsTheTargetsWatchers)
{
    DataDefinition source;
    data_type.add(source, "d");
    DataDefinition target;
    DefinitionRecorder recorder(target);
    // Assignment replaces the target's content but keeps the recorder attached. The assignment
    // itself is not announced, but later changes to the copied item and header are.
    target = source;
    EXPECT_TRUE(recorder.announcements.empty());
    target.getDataTypes().access("d")->setBitSize(16);
    target.getHeader()->setAuthor("me");
    EXPECT_EQ(recorder.announcements,
              (std::vector<Announcement>{{"data_type", 0, "d", "bit_size"}, {"header", 0, "", "author"}}));
    // The 8 comes from the data_type adder, so the 16 went only to the target's copy.
    EXPECT_EQ(source.getDataTypes().get("d")->getBitSize(), 8u);
}

TEST(DataDefinitionTest, MoveTakesTheItemsAndLeavesAnEmptySource)
{
    DataDefinition source;
    source.getHeader()->setAuthor("me");
    data_type.add(source, "d");
    stream.add(source, "s");
    // Taken before the move, to check that the new owner adopts this same header object.
    const auto header = source.getHeader();

    DataDefinition moved(std::move(source));
    EXPECT_EQ(moved.getHeader(), header);
    EXPECT_FALSE(moved.isPristine());
    // The moved-from source is empty but still has a header, with an empty author.
    EXPECT_EQ(source.getDataTypes().getSize(), 0u);
    EXPECT_EQ(source.getHeader()->getAuthor(), "");

    // The moved containers check names and report against their new owner.
    DefinitionRecorder recorder(moved);
    // d was added to the source, yet moved rejects an enum type d, so the moved containers check
    // names against moved.
    EXPECT_THROW(enum_type.add(moved, "d"), Error);
    moved.getStreams().access("s")->setDescription("x");
    header->setAuthor("other");
    EXPECT_EQ(recorder.announcements,
              (std::vector<Announcement>{{"stream", 0, "s", "description"}, {"header", 0, "", "author"}}));
    // The source no longer watches the header it gave away.
    DefinitionRecorder source_recorder(source);
    // This change through the saved pointer must not reach the source's recorder.
    header->setAuthor("again");
    EXPECT_TRUE(source_recorder.announcements.empty());

    DataDefinition assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.getDataTypes().contains("d"));
    // The moved-in data type d still blocks a struct type d after move assignment.
    EXPECT_THROW(struct_type.add(assigned, "d"), Error);
}

TEST(DataDefinitionTest, HeaderOutlivesItsDefinition)
{
    std::shared_ptr<Header> header;
    {
        DataDefinition definition;
        // The shared pointer keeps the header alive after the definition is destroyed at the end
        // of this block.
        header = definition.getHeader();
    }
    // The definition stopped watching when it went away.
    header->setAuthor("me");
    EXPECT_EQ(header->getAuthor(), "me");
}

// setHeader copies the given values into the header already held instead of swapping the pointer,
// so handles taken earlier see the new author, version and declarations.
TEST(DataDefinitionTest, SetHeaderReplacesValuesAndDeclarations)
{
    DataDefinition definition;
    const auto held = definition.getHeader();
    held->getExtDeclarations().add(KeyValuePair("old", "1"));
    definition.setHeader(Header(Version::version_2_0, "a", "b", "c", "d", {KeyValuePair("new", "2")}));
    EXPECT_EQ(definition.getHeader(), held);
    // The definition's version follows the version of the header it was given.
    EXPECT_EQ(definition.getVersion(), Version::version_2_0);
    EXPECT_EQ(held->getAuthor(), "a");
    // Extension declarations are replaced as a whole, so old, added directly through the header,
    // is gone.
    EXPECT_FALSE(held->getExtDeclarations().contains("old"));
    EXPECT_TRUE(held->getExtDeclarations().contains("new"));
}

} // namespace
} // namespace ddl_model_test

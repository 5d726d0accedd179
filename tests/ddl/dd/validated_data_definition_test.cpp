// The validated data definition: levels, reactions to model changes, and the
// layout that stays current through every change.

#include <ddl/dd/data_definition.h>
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/type_info.h>

#include "problem_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using Element = datamodel::StructType::Element;
using Problems = std::vector<Problem>;

// Builds an element with the given deserialized alignment, 1 unless set, and array size, empty
// unless set; the argument between them is left empty.
Element element(const std::string& name,
                const std::string& type_name,
                ArraySize array_size = {},
                size_t alignment = 1)
{
    return Element(name, type_name, datamodel::StructType::DeserializedInfo(alignment), {}, array_size);
}

void addStruct(DataDefinition& definition,
               const std::string& name,
               const std::vector<Element>& elements,
               const Version& language_version = Version::version_not_set)
{
    // Adds through the wrapper's own container, so the validated definition checks the new struct
    // type at once; the tests read the protocol right after.
    definition.getStructTypes().add(
        datamodel::StructType(name, "1", {}, {}, language_version, elements));
}

std::shared_ptr<datamodel::StructType> structType(DataDefinition& definition, const std::string& name)
{
    // access gives a writable pointer to the held type; the edits below change it in place and
    // expect the definition to react.
    return definition.getStructTypes().access(name);
}

std::shared_ptr<datamodel::StructType::Element> elementOf(DataDefinition& definition,
                                                          const std::string& struct_name,
                                                          const std::string& element_name)
{
    return structType(definition, struct_name)->getElements().access(element_name);
}

bool hasProblem(const DataDefinition& definition, const std::string& message)
{
    // Matches the whole message text exactly, searching the protocol in its stored order.
    for (const Problem& problem : definition.getValidationProtocol()) {
        if (problem.message == message) {
            return true;
        }
    }
    return false;
}

// --- The layout invariant ---------------------------------------------------

std::string describe(const TypeInfo* info)
{
    // A missing info gives "none", so it never equals an info whose sizes are all zero. Fields run
    // bit size, alignment, byte size, aligned size and unaligned size, then dynamic and valid as
    // digits: a valid 16-bit type of alignment 2 reads "16/2/2/2/2/01".
    if (info == nullptr) {
        return "none";
    }
    return std::to_string(info->getTypeBitSize()) + "/" + std::to_string(info->getTypeAlignment()) + "/"
           + std::to_string(info->getTypeByteSize()) + "/" + std::to_string(info->getTypeAlignedByteSize())
           + "/" + std::to_string(info->getTypeUnalignedByteSize()) + "/"
           + std::to_string(info->isDynamic()) + std::to_string(info->isValid());
}

std::string describe(const OptionalSize& value)
{
    // An unset value prints "-", which keeps it apart from a position of 0.
    return value.isValid() ? std::to_string(value.getValue()) : "-";
}

std::string describe(const ElementTypeInfo* info)
{
    if (info == nullptr) {
        return "none";
    }
    std::string text = describe(info->getDeserializedBytePos()) + "/"
                       + describe(info->getDeserializedByteSize()) + "/"
                       + std::to_string(info->getDeserializedTypeByteSize()) + "/"
                       + std::to_string(info->getDeserializedItemSize()) + "/"
                       + describe(info->getSerializedBytePos()) + "/" + describe(info->getSerializedBitPos())
                       + "/" + std::to_string(info->getSerializedBitSize()) + "/"
                       + std::to_string(info->getSerializedItemBitSize()) + "/"
                       + std::to_string(info->isDynamic()) + std::to_string(info->isAfterDynamic())
                       + std::to_string(info->isPositionKnown()) + "/"
                       + std::to_string(static_cast<int>(info->getTypeOfType()));
    // The names of the resolved types are appended, so an element linked to the wrong type differs
    // even when its sizes agree.
    if (auto data_type = info->getDataType()) {
        text += "/d:" + data_type->getName();
    }
    if (auto enum_type = info->getEnumType()) {
        text += "/e:" + enum_type->getName();
    }
    if (auto struct_type = info->getStructType()) {
        text += "/s:" + struct_type->getName();
    }
    return text;
}

/// Every type's and element's layout as text, in container order.
std::vector<std::string> layoutOf(const datamodel::DataDefinition& model)
{
    std::vector<std::string> lines;
    // Lines come in container order: data types, then enumerations, then each struct type followed
    // by its elements in element order.
    for (const auto& entry : model.getDataTypes()) {
        lines.push_back("data " + entry.first + " " + describe(entry.second->getInfo<TypeInfo>()));
    }
    for (const auto& entry : model.getEnumTypes()) {
        lines.push_back("enum " + entry.first + " " + describe(entry.second->getInfo<TypeInfo>()));
    }
    for (const auto& entry : model.getStructTypes()) {
        lines.push_back("struct " + entry.first + " " + describe(entry.second->getInfo<TypeInfo>()));
        const auto& elements = entry.second->getElements();
        for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
            lines.push_back("  " + (*it)->getName() + " " + describe(getElementTypeInfo(**it)));
        }
    }
    return lines;
}

/// The layout of the definition equals the one that a validated definition
/// computes from scratch over a copy of the same model.
void expectLayoutCurrent(const DataDefinition& definition, const std::string& label)
{
    // The copy gets its own shared model, so the fresh wrapper's recalculation cannot alter the
    // layout being checked.
    DataDefinition fresh(std::make_shared<datamodel::DataDefinition>(*definition.getModel()));
    // The copy brings layout information along; compute everything anew.
    fresh.recalculatePositions({}, TypeOfType::none, true);
    // On a mismatch, both line lists are printed under the edit's label.
    EXPECT_EQ(layoutOf(*definition.getModel()), layoutOf(*fresh.getModel())) << label;
}

/// Outer types are added before the types they use, so that container order
/// and dependency order differ: outer uses mid1 and mid2 (a diamond over
/// inner), inner uses the enumeration e over the data type d.
DataDefinition layoutFixture()
{
    DataDefinition definition;
    // outer is added while none of mid1, mid2 and e exists yet, so its elements resolve only as
    // the later types arrive.
    addStruct(definition, "outer", {element("m1", "mid1"), element("m2", "mid2"), element("z", "e")});
    addStruct(definition, "mid1", {element("x", "inner"), element("y", "tUInt8")});
    // inner is reached twice: through mid1.x directly and through mid2.x as an array of 2.
    addStruct(definition, "mid2", {element("x", "inner", ArraySize(2))});
    addStruct(definition, "inner", {element("a", "d"), element("b", "e"), element("c", "tUInt16")});
    // e comes before d, which it is based on, and after inner, which uses it.
    definition.getEnumTypes().add(datamodel::EnumType("e", "d", {{"one", "1"}}));
    definition.getDataTypes().add(datamodel::DataType("d", 8));
    // waiting.w uses "later", which no fixture type has; the edits that add or rename a type to
    // that name let it resolve.
    addStruct(definition, "waiting", {element("w", "later"), element("v", "tUInt32")});
    return definition;
}

TEST(DataDefinitionLayoutTest, LayoutStaysCurrentThroughEveryChange)
{
    struct Edit {
        const char* label;
        std::function<void(DataDefinition&)> apply;
    };
    // Each edit covers one kind of change the wrapper must follow: sizes, type links, positions,
    // element lists, versions, removals and renames.
    const std::vector<Edit> edits = {
        {"nothing", [](DataDefinition&) {}},
        {"bit size of a data type", [](DataDefinition& d) { d.getDataTypes().access("d")->setBitSize(32); }},
        {"data type of an enumeration",
         [](DataDefinition& d) { d.getEnumTypes().access("e")->setDataTypeName("tUInt64"); }},
        {"type added that elements were waiting for",
         [](DataDefinition& d) { d.getDataTypes().add(datamodel::DataType("later", 24)); }},
        {"struct type added that elements were waiting for",
         [](DataDefinition& d) { addStruct(d, "later", {element("q", "tUInt64")}); }},
        {"element array size", [](DataDefinition& d) { elementOf(d, "inner", "a")->setArraySize(4); }},
        {"element type", [](DataDefinition& d) { elementOf(d, "inner", "c")->setTypeName("tUInt64"); }},
        {"element alignment", [](DataDefinition& d) { elementOf(d, "mid1", "y")->setAlignment(8); }},
        {"element bit position",
         [](DataDefinition& d) {
             // Both bit positions are set in one edit, so the layout must be right after the
             // second change, not only after the first.
             elementOf(d, "inner", "b")->setBitPos(OptionalSize(3));
             elementOf(d, "inner", "c")->setBitPos(OptionalSize(1));
         }},
        {"element byte position",
         [](DataDefinition& d) { elementOf(d, "inner", "b")->setBytePos(OptionalSize(7)); }},
        {"element inserted",
         [](DataDefinition& d) {
             // Inserting at index 0 moves every existing element of inner one place back.
             structType(d, "inner")->getElements().insert(0, element("first", "tUInt32"));
         }},
        {"element appended",
         [](DataDefinition& d) { structType(d, "inner")->getElements().add(element("last", "tFloat64")); }},
        {"elements appended to a longer struct",
         [](DataDefinition& d) {
             // Each appended element is another inner, so mid1 grows by five of them.
             for (int i = 0; i < 5; ++i) {
                 structType(d, "mid1")->getElements().add(element("n" + std::to_string(i), "inner"));
             }
         }},
        {"element removed", [](DataDefinition& d) { structType(d, "inner")->getElements().remove("a"); }},
        {"struct language version",
         [](DataDefinition& d) { structType(d, "inner")->setLanguageVersion(Version(2, 0)); }},
        {"struct alignment", [](DataDefinition& d) { structType(d, "mid1")->setAlignment(OptionalSize(8)); }},
        {"setVersion", [](DataDefinition& d) { d.setVersion(Version(2, 0)); }},
        {"header language version",
         [](DataDefinition& d) { d.getHeader().setLanguageVersion(Version(3, 0)); }},
        {"data type removed", [](DataDefinition& d) { d.getDataTypes().remove("d"); }},
        {"enumeration removed", [](DataDefinition& d) { d.getEnumTypes().remove("e"); }},
        {"struct type removed", [](DataDefinition& d) { d.getStructTypes().remove("inner"); }},
        {"data type renamed", [](DataDefinition& d) { d.getDataTypes().access("d")->setName("d2"); }},
        {"struct type renamed", [](DataDefinition& d) { structType(d, "inner")->setName("inner2"); }},
        {"data type renamed to the name elements wait for",
         [](DataDefinition& d) { d.getDataTypes().access("d")->setName("later"); }},
    };
    // Every edit starts from a new fixture, so edits never add up. Each result is checked against
    // a layout computed from scratch rather than against fixed numbers.
    for (const Edit& edit : edits) {
        DataDefinition definition = layoutFixture();
        edit.apply(definition);
        expectLayoutCurrent(definition, edit.label);
    }
}

TEST(DataDefinitionLayoutTest, BitSizeChangeReachesEveryDependentInOrder)
{
    DataDefinition definition = layoutFixture();
    auto outer = definition.getStructTypeAccess("outer");
    const size_t before = outer.getTypeByteSize();
    // d is the base of e, which inner.b uses, and inner sits in mid1 and mid2 inside outer, so one
    // bit size change must reach all of them.
    definition.getDataTypes().access("d")->setBitSize(64);
    EXPECT_GT(definition.getStructTypeAccess("outer").getTypeByteSize(), before);
    EXPECT_EQ(definition.getEnumTypes().get("e")->getInfo<TypeInfo>()->getTypeByteSize(), 8u);
    // inner.b has type e, so it takes d's new size: 64 bits, or 8 bytes.
    EXPECT_EQ(definition.getStructTypeAccess("inner").getElementByPath("b").getDeserializedByteSize(), 8u);
}

TEST(DataDefinitionLayoutTest, RecursiveStructTypesAreReportedNotThrown)
{
    DataDefinition definition;
    // S holds itself, and A and B hold each other; adding any of them is reported in the protocol
    // instead of throwing.
    EXPECT_NO_THROW(addStruct(definition, "S", {element("e", "S")}));
    EXPECT_NO_THROW({
        addStruct(definition, "A", {element("b", "B")});
        addStruct(definition, "B", {element("a", "A")});
    });
    EXPECT_TRUE(hasProblem(definition, "StructType ('S'): Found a recursion! S uses S in recursion somehow!"));
    EXPECT_FALSE(definition.isValid(ValidationLevel::good_enough));
    // Neither a full validation nor a full recalculation throws on these cycles.
    EXPECT_NO_THROW(definition.validate(true));
    EXPECT_NO_THROW(definition.recalculatePositions({}, TypeOfType::none, true));
}

TEST(DataDefinitionLayoutTest, WholeValidationMeetsACycleInContainerOrder)
{
    // The first of the cycle in the container is checked first and is the
    // one where the recursion is met, even behind an acyclic inner type.
    auto model = std::make_shared<datamodel::DataDefinition>();
    // A and B form a cycle, C uses D, and D uses only tUInt8.
    for (const auto& type : std::vector<std::pair<std::string, std::string>>{
             {"A", "B"}, {"B", "A"}, {"C", "D"}, {"D", "tUInt8"}}) {
        model->getStructTypes().add(datamodel::StructType(
            type.first, "1", {}, {}, Version::version_not_set, {element("e", type.second)}));
    }
    DataDefinition definition(model);
    // The expected list is the whole protocol: one recursion problem on A, one problem on each
    // element of the cycle for its used type, and nothing for B itself, C or D.
    EXPECT_EQ(definition.getValidationProtocol(),
              (Problems{{"A", "StructType ('A'): Found a recursion! A uses A in recursion somehow!"},
                        {"A.e", "StructType::Element ('A.e'): The used data type 'B' has a problem"},
                        {"B.e", "StructType::Element ('B.e'): The used data type 'A' has a problem"}}));
}

TEST(DataDefinitionLayoutTest, RecalculatePositionsByName)
{
    DataDefinition definition = layoutFixture();
    try {
        // A data type name is refused with this message, while an enumeration or struct type name
        // is accepted.
        definition.recalculatePositions("d");
        FAIL() << "a data type has no positions";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "dd::DataDefinition::recalculatePositions(d): The type does not exists");
    }
    EXPECT_NO_THROW(definition.recalculatePositions("e"));
    EXPECT_NO_THROW(definition.recalculatePositions("inner", TypeOfType::none, true));
}

// --- Levels, protocol, copies ------------------------------------------------

TEST(DataDefinitionTest, DefaultDefinitionIsValid)
{
    DataDefinition definition;
    // With no problems, the definition passes every level except invalid.
    EXPECT_TRUE(definition.isValid(ValidationLevel::good_enough));
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
    EXPECT_TRUE(definition.isValid(ValidationLevel::not_validated));
    EXPECT_FALSE(definition.isValid(ValidationLevel::invalid));
    EXPECT_TRUE(definition.getValidationProtocol().empty());
    EXPECT_EQ(definition.getVersion(), Version(4, 1));
}

TEST(DataDefinitionTest, WarningsAreGoodEnoughErrorsAreNot)
{
    DataDefinition definition;
    // An undefined unit "u" is only a warning: good enough, but not valid.
    definition.getDataTypes().add(datamodel::DataType("t", 8, {}, {}, "u"));
    EXPECT_TRUE(definition.isValid(ValidationLevel::good_enough));
    EXPECT_FALSE(definition.isValid(ValidationLevel::valid));
    EXPECT_EQ(definition.getValidationProtocol(),
              (Problems{{"t", "DataType ('t'): The used unit 'u' is not defined"}}));

    // The unit arrives later: the data type is checked again.
    definition.getBaseUnits().add(datamodel::BaseUnit("u", "u", ""));
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));

    // A bit size of 0 is an error, which fails even not_validated.
    definition.getDataTypes().access("t")->setBitSize(0);
    EXPECT_FALSE(definition.isValid(ValidationLevel::good_enough));
    EXPECT_FALSE(definition.isValid(ValidationLevel::not_validated));

    // Removing the only faulty item withdraws its problems.
    definition.getDataTypes().remove("t");
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
}

TEST(DataDefinitionTest, PredefinedItemsGetStatesAtOnce)
{
    DataDefinition definition;
    // Using tUInt8 adds that predefined data type, already carrying a level and a TypeInfo. The
    // unit's reference to Second adds it as a base unit, and kilo raises no problem while "nou"
    // does.
    definition.getEnumTypes().add(datamodel::EnumType("e", "tUInt8"));
    definition.getUnits().add(datamodel::Unit("kmh", "1", "3.6", "0", {{"Metre", 1, "kilo"}, {"Second", -1, "nou"}}));
    auto added = definition.getDataTypes().get("tUInt8");
    ASSERT_TRUE(added);
    EXPECT_EQ(getValidationInfo(*added)->getLevel(), ValidationLevel::valid);
    EXPECT_TRUE(added->getInfo<TypeInfo>() != nullptr);
    EXPECT_TRUE(definition.getBaseUnits().contains("Second"));
    EXPECT_EQ(definition.getValidationProtocol(),
              (Problems{{"kmh", "Unit::RefUnit ('kmh'): UnitPrefix 'nou' is not defined in DataDefinition"}}));
}

TEST(DataDefinitionTest, ValidationAddsPredefinedItemsWhileWalkingEveryContainer)
{
    // Each pass adds one item of each kind, alternating the unit, the enumeration base and the
    // element type. Validating the ready model must therefore add predefined items to the very
    // containers it walks.
    auto model = std::make_shared<datamodel::DataDefinition>();
    for (int i = 0; i < 50; ++i) {
        const std::string n = std::to_string(i);
        model->getDataTypes().add(datamodel::DataType("d" + n, 8, {}, {}, i % 2 ? "Metre" : "Kelvin"));
        model->getEnumTypes().add(datamodel::EnumType("e" + n, i % 2 ? "tInt8" : "tUInt32"));
        model->getStructTypes().add(datamodel::StructType(
            "s" + n, "1", {}, {}, Version::version_not_set,
            {element("a", i % 3 ? "tFloat64" : "tInt16"), element("b", "e" + n)}));
    }
    DataDefinition definition(model);
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
    EXPECT_TRUE(definition.getDataTypes().contains("tFloat64"));
    EXPECT_TRUE(definition.getDataTypes().contains("tInt16"));
    EXPECT_TRUE(definition.getBaseUnits().contains("Kelvin"));
}

TEST(DataDefinitionTest, ProtocolOrderIsReproducible)
{
    auto build = []() {
        DataDefinition definition;
        // Struct types are added in the order q, b, x, a, and the protocol keeps that order rather
        // than an alphabetical one.
        for (const char* name : {"q", "b", "x", "a"}) {
            addStruct(definition, name, {element("e", std::string("missing_") + name)});
        }
        return definition.getValidationProtocol();
    };
    const Problems first = build();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].item_name, "q.e");
    EXPECT_EQ(first[3].item_name, "a.e");
    EXPECT_EQ(build(), first);

    DataDefinition definition;
    for (const char* name : {"q", "b", "x", "a"}) {
        addStruct(definition, name, {element("e", std::string("missing_") + name)});
    }
    // A copy yields the same protocol in the same order.
    DataDefinition copy(definition);
    EXPECT_EQ(copy.getValidationProtocol(), first);
}

TEST(DataDefinitionTest, CopiesAndMoves)
{
    DataDefinition definition = layoutFixture();
    // The copy holds its own model, so setting d to 0 bits there leaves the original's d at 8.
    DataDefinition copy(definition);
    EXPECT_NE(copy.getModel(), definition.getModel());
    copy.getDataTypes().access("d")->setBitSize(0);
    EXPECT_TRUE(definition.isValid(ValidationLevel::good_enough) == false
                || definition.getDataTypes().get("d")->getBitSize() == 8);
    EXPECT_EQ(definition.getDataTypes().get("d")->getBitSize(), 8u);
    EXPECT_FALSE(copy.isValid(ValidationLevel::good_enough));

    auto model = definition.getModel();
    DataDefinition moved;
    // Move assignment hands over the same model. The moved-from wrapper has none, counts as
    // not_validated but not good_enough, and has an empty protocol.
    moved = std::move(definition);
    EXPECT_EQ(moved.getModel(), model);
    EXPECT_FALSE(definition.getModel());
    EXPECT_FALSE(definition.isValid(ValidationLevel::good_enough));
    EXPECT_TRUE(definition.isValid(ValidationLevel::not_validated));
    EXPECT_TRUE(definition.getValidationProtocol().empty());
    {
        DataDefinition gone(std::move(moved));
        // The wrapper made by moving still follows changes: d at 16 bits makes inner.a 2 bytes.
        gone.getDataTypes().access("d")->setBitSize(16);
        EXPECT_EQ(gone.getStructTypeAccess("inner").getElementByPath("a").getDeserializedByteSize(), 2u);
    }
    // Nobody watches the model any more; changing it is harmless.
    model->getDataTypes().access("d")->setBitSize(32);

    // Copying a wrapper without a model gives another without a model.
    DataDefinition empty_copy(definition);
    EXPECT_FALSE(empty_copy.getModel());
}

TEST(DataDefinitionTest, SetHeaderWithAnotherVersionLaysOutAgain)
{
    DataDefinition definition;
    definition.getDataTypes().add(datamodel::DataType("three", 24, {}, {}, {}, {}, {}, OptionalSize(4)));
    // a holds 3 items of the 24-bit type with alignment 4, and has an element alignment of 255.
    addStruct(definition, "s", {element("a", "three", ArraySize(3), 255), element("b", "tUInt8")});
    // 12 bytes equals three items at the aligned size of 4.
    EXPECT_EQ(definition.getStructTypeAccess("s").getElementByPath("a").getDeserializedByteSize(), 12u);
    datamodel::Header header = definition.getHeader();
    header.setLanguageVersion(Version(2, 0));
    definition.setHeader(header);
    EXPECT_EQ(definition.getVersion(), Version(2, 0));
    // Under language version 2.0, a is 11 bytes, which equals 4 + 4 + 3, so setHeader must lay the
    // struct out again.
    EXPECT_EQ(definition.getStructTypeAccess("s").getElementByPath("a").getDeserializedByteSize(), 11u);
    expectLayoutCurrent(definition, "setHeader");
}

// --- Reactions: renames and removals ----------------------------------------

TEST(DataDefinitionReactionTest, RenamingADataTypeRewritesItsUsers)
{
    DataDefinition definition = layoutFixture();
    // Renaming d rewrites both of its users: inner.a and the enumeration e.
    definition.getDataTypes().access("d")->setName("d2");
    EXPECT_EQ(elementOf(definition, "inner", "a")->getTypeName(), "d2");
    EXPECT_EQ(definition.getEnumTypes().get("e")->getDataTypeName(), "d2");
    EXPECT_FALSE(hasProblem(definition, "StructType::Element ('inner.a'): The used data_type 'd' is not "
                                        "defined in DataDefinition"));
    EXPECT_TRUE(definition.getDataTypes().contains("d2"));
}

TEST(DataDefinitionReactionTest, RenamingOtherItemsRewritesTheirUsers)
{
    DataDefinition definition;
    definition.getBaseUnits().add(datamodel::BaseUnit("B", "b", ""));
    definition.getUnits().add(datamodel::Unit("U", "1", "1", "0", {{"B", 2, "kilo"}, {"Metre", 1, "kilo"}, {"B", -1, "mili"}}));
    definition.getDataTypes().add(datamodel::DataType("t", 8, {}, {}, "U"));
    definition.getEnumTypes().add(datamodel::EnumType("e", "t"));
    addStruct(definition, "s", {element("x", "e"), element("y", "t")});
    definition.getStreamMetaTypes().add(datamodel::StreamMetaType("base"));
    definition.getStreamMetaTypes().add(datamodel::StreamMetaType("child", "1", "base"));
    definition.getStreams().add(datamodel::Stream("r", "s", {}, {{"one", "s"}}));
    definition.getStreams().add(datamodel::Stream("q", "base"));

    // Both references to B become C, keeping their power and prefix, and they move behind Metre,
    // the one reference left alone.
    definition.getBaseUnits().access("B")->setName("C");
    const auto& refs = definition.getUnits().get("U")->getRefUnits();
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].getUnitName(), "Metre");
    EXPECT_EQ(refs[1].getUnitName(), "C");
    EXPECT_EQ(refs[1].getPrefixName(), "kilo");
    EXPECT_EQ(refs[1].getPower(), 2);
    EXPECT_EQ(refs[2].getUnitName(), "C");
    EXPECT_EQ(refs[2].getPrefixName(), "mili");

    // Each rename below rewrites every holder of the old name: the data type's unit, the element's
    // type, the stream's type and its struct's type, a child's parent, and a stream based on a
    // meta type.
    definition.getUnits().access("U")->setName("V");
    EXPECT_EQ(definition.getDataTypes().get("t")->getUnitName(), "V");
    definition.getEnumTypes().access("e")->setName("f");
    EXPECT_EQ(elementOf(definition, "s", "x")->getTypeName(), "f");
    structType(definition, "s")->setName("s2");
    EXPECT_EQ(definition.getStreams().get("r")->getStreamTypeName(), "s2");
    EXPECT_EQ(definition.getStreams().get("r")->getStructs().get("one")->getTypeName(), "s2");
    definition.getStreamMetaTypes().access("base")->setName("root");
    EXPECT_EQ(definition.getStreamMetaTypes().get("child")->getParent(), "root");
    EXPECT_EQ(definition.getStreams().get("q")->getStreamTypeName(), "root");
    // None of the renames may leave a problem behind.
    for (const Problem& problem : definition.getValidationProtocol()) {
        ADD_FAILURE() << problem.message;
    }
}

TEST(DataDefinitionReactionTest, RefusedRenameLosesNothing)
{
    DataDefinition definition;
    definition.getBaseUnits().add(datamodel::BaseUnit("B", "b", ""));
    definition.getUnits().add(datamodel::Unit("U", "1", "1", "0", {{"B", 1, "kilo"}, {"C", 2, "kilo"}}));
    auto base_unit = definition.getBaseUnits().access("B");
    try {
        // U already references C with kilo, so turning B with kilo into C would duplicate it; the
        // rename is refused with addRefUnit's error.
        base_unit->setName("C");
        FAIL() << "the unit would hold two references to C with kilo";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Unit::addRefUnit(C, 1, kilo): RefUnit already defined");
    }
    // The base unit keeps its name and stays the same object under its old key, and the unit's
    // references keep their names and order.
    EXPECT_EQ(base_unit->getName(), "B");
    EXPECT_EQ(definition.getBaseUnits().get("B"), base_unit);
    EXPECT_FALSE(definition.getBaseUnits().contains("C"));
    for (const auto& entry : definition.getBaseUnits()) {
        EXPECT_EQ(entry.first, entry.second->getName());
    }
    const auto& refs = definition.getUnits().get("U")->getRefUnits();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].getUnitName(), "B");
    EXPECT_EQ(refs[1].getUnitName(), "C");

    // The same for a prefix.
    definition.getUnits().add(datamodel::Unit("W", "1", "1", "0", {{"B", 1, "kilo"}, {"B", 1, "mega"}}));
    // kilo is present though only units reference it; renaming it to mega would give W two B
    // references with mega.
    auto kilo = definition.getUnitPrefixes().access("kilo");
    ASSERT_TRUE(kilo);
    EXPECT_THROW(kilo->setName("mega"), Error);
    EXPECT_EQ(kilo->getName(), "kilo");
    EXPECT_EQ(definition.getUnits().get("W")->getRefUnits().size(), 2u);
}

TEST(DataDefinitionReactionTest, RemovalsReCheckTheirUsers)
{
    DataDefinition definition;
    addStruct(definition, "s", {element("a", "tUInt8")});
    definition.getStreams().add(datamodel::Stream("r", "s", {}, {{"one", "s"}}));
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
    // Removing s leaves the stream and its struct pointing at a missing type, with one problem for
    // each.
    definition.getStructTypes().remove("s");
    EXPECT_EQ(definition.getValidationProtocol(),
              (Problems{{"r", "Stream ('r'): The set type 's' is not defined in DataDefinition"},
                        {"r.one", "Stream::Struct ('r.one'): The set type 's' is not defined in DataDefinition"}}));

    // A removed predefined data type comes back at once.
    DataDefinition other;
    addStruct(other, "s", {element("a", "tUInt8")});
    // The removed tUInt8 is in the container again right away, and s stays valid.
    other.getDataTypes().remove("tUInt8");
    EXPECT_TRUE(other.getDataTypes().contains("tUInt8"));
    EXPECT_TRUE(other.isValid(ValidationLevel::valid));
}

TEST(DataDefinitionReactionTest, ContainerLevelsFollowTheirParts)
{
    DataDefinition definition;
    addStruct(definition, "outer", {element("i", "inner")});
    addStruct(definition, "inner", {element("a", "missing")});
    // outer.i reports a problem with inner, which lacks its type "missing".
    EXPECT_TRUE(hasProblem(definition, "StructType::Element ('outer.i'): The used data type 'inner' has a problem"));
    definition.getDataTypes().add(datamodel::DataType("missing", 8));
    // Adding "missing" fixes inner and, through it, outer.
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
    // Changes made while the service rewrites references are not checked twice,
    // and the dynamic array element that appears later is found.
    structType(definition, "inner")->getElements().add(element("arr", "tUInt8", ArraySize(std::string("count"))));
    EXPECT_FALSE(definition.isValid(ValidationLevel::good_enough));
    structType(definition, "inner")->getElements().add(element("count", "tUInt8"));
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
}

TEST(DataDefinitionReactionTest, TwoWrappersShareTheModel)
{
    DataDefinition first;
    // Both wrappers observe one model, so a change made through either shows in the protocol and
    // levels of the other.
    DataDefinition second(first.getModel());
    first.getDataTypes().add(datamodel::DataType("t", 0));
    EXPECT_FALSE(second.isValid(ValidationLevel::good_enough));
    EXPECT_EQ(second.getValidationProtocol().size(), 1u);
    second.getDataTypes().access("t")->setBitSize(8);
    EXPECT_TRUE(first.isValid(ValidationLevel::valid));
}

} // namespace

namespace {

/// Runs f on a thread with a small stack, so that recursion over the depth of
/// a description shows up as a stack overflow in the test.
void onSmallStack(const std::function<void()>& f)
{
    // The thread gets a 1 MiB stack; f runs in the new thread, and the join keeps f alive until it
    // returns.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1024 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // pthread_create takes a non-const void pointer, hence the const_cast; run casts it back and
    // only calls f.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(DataDefinitionLayoutTest, DeeplyNestedStructTypesDoNotExhaustTheStack)
{
    // S0 holds S1, and so on down to S399. Each adds one tUInt8 byte at alignment 1, so S0 is 400
    // bytes.
    const int depth = 400;
    bool done = false;
    onSmallStack([&] {
        // The outermost type first, so that checking it reaches all others.
        auto model = std::make_shared<datamodel::DataDefinition>();
        for (int i = 0; i < depth; ++i) {
            std::vector<Element> elements{element("a", "tUInt8")};
            if (i + 1 < depth) {
                elements.push_back(element("n", "S" + std::to_string(i + 1)));
            }
            model->getStructTypes().add(datamodel::StructType(
                "S" + std::to_string(i), "1", {}, {}, Version::version_not_set, elements));
        }
        DataDefinition definition(model);
        DataDefinition merged;
        // Merging S0 into an empty definition must bring along every struct type it reaches, all
        // 400 of them.
        merged.add(*definition.getStructTypes().get("S0"), definition);
        done = definition.isValid(ValidationLevel::valid) && merged.getStructTypes().getSize() == depth
               && definition.getStructTypeAccess("S0").getTypeByteSize() == static_cast<size_t>(depth);
    });
    // done is written by the thread and read only after the join.
    EXPECT_TRUE(done);
}

} // namespace

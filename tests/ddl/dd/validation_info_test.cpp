// The validation state, the problem lists and the rules, on a plain model
// that carries a validation service (no validated definition watches it).

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/validation_info.h>

#include "problem_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using datamodel::DataDefinition;
using Element = datamodel::StructType::Element;
using Problems = std::vector<Problem>;

// Every test model carries a ValidationServiceInfo, so each item state linked to it reports its
// problems into the one protocol that protocolOf reads back.
std::shared_ptr<DataDefinition> newModel()
{
    auto model = std::make_shared<DataDefinition>();
    model->setInfo(std::make_shared<ValidationServiceInfo>());
    return model;
}

// The item gets a ValidationInfo only when it has none. Later calls reuse that same state, which
// lets the tests hold a reference to it across checks and resets. Extra arguments go unchanged to
// validate.
template <typename Item, typename... Args>
void check(Item& item, DataDefinition& model, Args... args)
{
    ValidationInfo* info = getValidationInfo(item);
    if (info == nullptr) {
        item.setInfo(std::make_shared<ValidationInfo>());
        info = getValidationInfo(item);
    }
    info->validate(item, model, args...);
}

/// Checks every item in the order of the validated definition.
void checkAll(DataDefinition& model)
{
    // Validation can add predefined units, prefixes and data types to the model, as
    // PredefinedItemsAreAddedToTheModel shows. Copying the pointers first means each loop walks a
    // fixed snapshot and never a container that grows while it is iterated.
    auto each = [&model](auto& map, auto... args) {
        // value_type::second_type is the map's stored pointer type, so the snapshot holds the same
        // shared items, not copies of them.
        std::vector<typename std::decay_t<decltype(map)>::value_type::second_type> items;
        for (auto& entry : map) {
            items.push_back(entry.second);
        }
        for (auto& item : items) {
            check(*item, model, args...);
        }
    };
    // The protocol lists problems in this call order: units, data types, enumerations, struct
    // types, stream meta types, then streams. In the "streams" case this is why bad.x comes before
    // r0.
    each(model.getUnits());
    each(model.getDataTypes());
    each(model.getEnumTypes());
    // Struct types are the only kind here validated with an extra argument, passed as false.
    each(model.getStructTypes(), false);
    each(model.getStreamMetaTypes());
    each(model.getStreams());
}

// This needs the service that newModel attaches. The problems come back as a copy, so callers can
// compare it or keep it after the model changes.
Problems protocolOf(const DataDefinition& model)
{
    return getValidationServiceInfo(model)->getProblems();
}

// Alignment defaults to 1 so that only the element under test breaks a rule. The "element without
// alignment" case uses the plain constructor instead, and its message shows 255.
Element element(const std::string& name,
                const std::string& type_name,
                ArraySize array_size = {},
                const std::string& unit = {},
                const std::string& value = {},
                size_t alignment = 1)
{
    return Element(name, type_name, datamodel::StructType::DeserializedInfo(alignment), {}, array_size,
                   {}, {}, unit, value);
}

// Struct types added here get version "1" and language Version(4, 1). They have no alignment
// unless a test passes one, as the "struct element problems" case does with 3.
void addStruct(DataDefinition& model,
               const std::string& name,
               const std::vector<Element>& elements,
               OptionalSize alignment = {})
{
    model.getStructTypes().add(datamodel::StructType(name, "1", alignment, {}, Version(4, 1), elements));
}

TEST(ValidationRulesTest, ProblemTexts)
{
    // label names the failing case in the output, build fills a fresh model, and expected is the
    // whole protocol in its exact order.
    struct Case {
        const char* label;
        std::function<void(DataDefinition&)> build;
        Problems expected;
    };
    const std::vector<Case> cases = {
        {"data type sizes",
         [](DataDefinition& m) { m.getDataTypes().add(datamodel::DataType("t", 0, {}, OptionalSize(0))); },
         {{"t", "DataType ('t'): The bit_size of t is invalid (0 is not valid)"},
          {"t", "DataType ('t'): The array_size of 't' is invalid (0 is not valid)"}}},
        {"data type with an unknown unit",
         [](DataDefinition& m) { m.getDataTypes().add(datamodel::DataType("t", 8, {}, {}, "u")); },
         {{"t", "DataType ('t'): The used unit 'u' is not defined"}}},
        {"data type with a faulty unit",
         [](DataDefinition& m) {
             // The unit refers to an undefined base unit "X" with an empty prefix, which gives two
             // unit problems. The data type using it then reports only that its unit "has a
             // Problem".
             m.getUnits().add(datamodel::Unit("U", "1", "1", "0", {{"X", 1, ""}}));
             m.getDataTypes().add(datamodel::DataType("t", 8, {}, {}, "U"));
         },
         {{"U", "Unit::RefUnit ('U'): BaseUnit 'X' is not defined in DataDefinition"},
          {"U", "Unit::RefUnit ('U'): UnitPrefix is empty"},
          {"t", "DataType ('t'): The used unit 'U' has a Problem"}}},
        {"unit with an empty base unit and an unknown prefix",
         [](DataDefinition& m) { m.getUnits().add(datamodel::Unit("U", "1", "1", "0", {{"", 1, "x"}})); },
         {{"U", "Unit::RefUnit ('U'): BaseUnit is empty"},
          {"U", "Unit::RefUnit ('U'): UnitPrefix 'x' is not defined in DataDefinition"}}},
        {"enumeration without data type",
         [](DataDefinition& m) { m.getEnumTypes().add(datamodel::EnumType("e", "")); },
         {{"e", "EnumType ('e'): The used data_type is not defined"}}},
        {"enumeration with an unknown data type",
         [](DataDefinition& m) { m.getEnumTypes().add(datamodel::EnumType("e", "nope")); },
         {{"e", "EnumType ('e'): The used data_type 'nope' is not defined"}}},
        {"enumeration with a faulty data type",
         [](DataDefinition& m) {
             // The enumeration's data type exists but has bit size 0. Its own problem is listed
             // first, then the enumeration says its data type has a problem, not that it is
             // missing.
             m.getDataTypes().add(datamodel::DataType("bad", 0));
             m.getEnumTypes().add(datamodel::EnumType("e", "bad"));
         },
         {{"bad", "DataType ('bad'): The bit_size of bad is invalid (0 is not valid)"},
          {"e", "EnumType ('e'): The used data_type 'bad' has a problem"}}},
        {"struct element problems",
         [](DataDefinition& m) {
             // E has only the element "one", so value "two" on f fails. e carries a value on
             // tUInt8, which is not an enum type. The expected list puts the struct's own
             // alignment problem after g and before h.
             m.getDataTypes().add(datamodel::DataType("t8", 8));
             m.getEnumTypes().add(datamodel::EnumType("E", "t8", {{"one", "1"}}));
             addStruct(m,
                       "s",
                       {element("a", "X"),
                        element("b", ""),
                        element("c", "tUInt8", ArraySize(std::string("n"))),
                        element("d", "tUInt8", ArraySize(0)),
                        element("e", "tUInt8", {}, {}, "1"),
                        element("f", "E", {}, {}, "two"),
                        element("g", "tUInt8", {}, {}, {}, 3),
                        element("h", "tUInt8", {}, "u")},
                       OptionalSize(3));
         },
         {{"s.a", "StructType::Element ('s.a'): The used data_type 'X' is not defined in DataDefinition"},
          {"s.b", "StructType::Element ('s.b'): The used data_type is not set"},
          {"s.c", "StructType::Element ('s.c'): The array_size_element_name 'n' element does not exist!"},
          {"s.d", "StructType::Element ('s.d'): The array_size with 0 is invalid!"},
          {"s.e", "StructType::Element ('s.e'): The value is set, but the type is not an enum_type!"},
          {"s.f", "StructType::Element ('s.f'): The value is set to 'two' but this element is not in "
                  "enum_type 'E'!"},
          {"s.g", "StructType::Element ('s.g'): The alignment with '3' is invalid!"},
          {"s", "StructType ('s'): The alignment of '3' is invalid!"},
          {"s.h", "StructType::Element ('s.h'): The used unit 'u' is not defined"}}},
        {"element without alignment",
         [](DataDefinition& m) {
             // Element's own constructor is used here, without the helper's alignment of 1.
             addStruct(m, "s", {Element("a", "tUInt8")});
         },
         {{"s.a", "StructType::Element ('s.a'): The alignment with '255' is invalid!"}}},
        {"struct type that contains itself",
         [](DataDefinition& m) { addStruct(m, "S", {element("e", "S")}); },
         {{"S", "StructType ('S'): Found a recursion! S uses S in recursion somehow!"},
          {"S.e", "StructType::Element ('S.e'): The used data type 'S' has a problem"}}},
        {"two struct types that contain each other",
         [](DataDefinition& m) {
             // The cycle is reported once, as a recursion on A. Each element then reports that its
             // data type has a problem.
             addStruct(m, "A", {element("b", "B")});
             addStruct(m, "B", {element("a", "A")});
         },
         {{"A", "StructType ('A'): Found a recursion! A uses A in recursion somehow!"},
          {"B.a", "StructType::Element ('B.a'): The used data type 'A' has a problem"},
          {"A.b", "StructType::Element ('A.b'): The used data type 'B' has a problem"}}},
        {"stream meta type with an unknown parent",
         [](DataDefinition& m) { m.getStreamMetaTypes().add(datamodel::StreamMetaType("m", "1", "p")); },
         {{"m", "StreamMetaType ('m'): The parent stream meta type 'p' is not defined"}}},
        {"stream meta types that are each other's parent",
         [](DataDefinition& m) {
             // As with the struct cycle, only a reports the recursion. b and a then each report
             // that their parent has a problem.
             m.getStreamMetaTypes().add(datamodel::StreamMetaType("a", "1", "b"));
             m.getStreamMetaTypes().add(datamodel::StreamMetaType("b", "1", "a"));
         },
         {{"a", "StreamMetaType ('a'): Found a recursion! a uses aas parent in recursion somehow!"},
          {"b", "StreamMetaType ('b'): The used parent 'a' has a problem"},
          {"a", "StreamMetaType ('a'): The used parent 'b' has a problem"}}},
        {"streams",
         [](DataDefinition& m) {
             // r0 has no type and r1 names an undefined one. Its substructs cover an undefined
             // type, an empty one, and a struct type with a problem of its own.
             addStruct(m, "bad", {element("x", "nothing")});
             m.getStreams().add(datamodel::Stream("r0", ""));
             m.getStreams().add(datamodel::Stream(
                 "r1", "x", {}, {{"s0", "y"}, {"s1", ""}, {"s2", "bad"}}));
         },
         {{"bad.x",
           "StructType::Element ('bad.x'): The used data_type 'nothing' is not defined in DataDefinition"},
          {"r0", "Stream ('r0'): The type is not set"},
          {"r1", "Stream ('r1'): The set type 'x' is not defined in DataDefinition"},
          {"r1.s0", "Stream::Struct ('r1.s0'): The set type 'y' is not defined in DataDefinition"},
          {"r1.s1", "Stream::Struct ('r1.s1'): The type is not set"},
          {"r1.s2", "Stream::Struct ('r1.s2'): The set type 'bad' has a problem"}}},
    };
    // Each case builds a fresh model, so no problems from one case reach the next protocol.
    for (const Case& c : cases) {
        auto model = newModel();
        c.build(*model);
        checkAll(*model);
        EXPECT_EQ(protocolOf(*model), c.expected) << c.label;
    }
}

// Validating a struct element or a stream substruct records its problems in the state of the
// parent struct or stream. The info that calls validate stays empty.
TEST(ValidationRulesTest, PartsWriteIntoTheStateOfTheirParent)
{
    auto model = newModel();
    addStruct(*model, "s", {element("a", "nothing")});
    model->getStreams().add(datamodel::Stream("r", "", {}, {{"x", ""}}));
    auto struct_type = model->getStructTypes().access("s");
    auto stream = model->getStreams().access("r");
    const auto& a = *struct_type->getElements().get("a");
    const auto& x = *stream->getStructs().get("x");

    // Without a state of the parent nothing happens.
    ValidationInfo other;
    // Neither parent has a state yet, so these calls record nothing, neither in other nor in the
    // protocol.
    other.validate(*struct_type, a, *model);
    other.validate(*stream, x, *model);
    EXPECT_TRUE(protocolOf(*model).empty());
    EXPECT_TRUE(other.getProblems().empty());

    // The parents get states and are linked to the model's service. After that the same calls fill
    // the parents' lists and the protocol, one problem each.
    struct_type->setInfo(std::make_shared<ValidationInfo>());
    stream->setInfo(std::make_shared<ValidationInfo>());
    getValidationInfo(*struct_type)->relinkToService(*model);
    getValidationInfo(*stream)->relinkToService(*model);
    other.validate(*struct_type, a, *model);
    other.validate(*stream, x, *model);
    EXPECT_TRUE(other.getProblems().empty());
    EXPECT_EQ(getValidationInfo(*struct_type)->getProblems(),
              (Problems{{"s.a", "StructType::Element ('s.a'): The used data_type 'nothing' is not defined in "
                                "DataDefinition"}}));
    EXPECT_EQ(getValidationInfo(*stream)->getProblems(),
              (Problems{{"r.x", "Stream::Struct ('r.x'): The type is not set"}}));
    EXPECT_EQ(protocolOf(*model).size(), 2u);
}

TEST(ValidationRulesTest, PredefinedItemsAreAddedToTheModel)
{
    auto model = newModel();
    // Metre, tInt8, Second, kilo and tUInt16 are never added by the test. checkAll puts them into
    // the model, which the checks below confirm.
    model->getDataTypes().add(datamodel::DataType("t", 8, {}, {}, "Metre"));
    model->getEnumTypes().add(datamodel::EnumType("e", "tInt8"));
    model->getUnits().add(datamodel::Unit("U", "1", "1", "0", {{"Second", -1, "kilo"}}));
    addStruct(*model, "s", {element("a", "tUInt16")});
    checkAll(*model);
    // Without a validated definition nobody gives the added data type a state.
    EXPECT_EQ(protocolOf(*model),
              (Problems{{"e", "EnumType ('e'): The used data_type 'tInt8' has no validation state"}}));
    EXPECT_TRUE(model->getBaseUnits().contains("Metre"));
    EXPECT_TRUE(model->getBaseUnits().contains("Second"));
    EXPECT_TRUE(model->getUnitPrefixes().contains("kilo"));
    EXPECT_TRUE(model->getDataTypes().contains("tInt8"));
    EXPECT_TRUE(model->getDataTypes().contains("tUInt16"));
}

TEST(ValidationRulesTest, PredefinedNameTakenByAnotherKindIsReportedNotThrown)
{
    auto model = newModel();
    // The struct type's name is also the name of a predefined data type. The enumeration that uses
    // that name gets a plain "not defined" problem, and nothing throws.
    addStruct(*model, "tUInt8", {element("a", "tUInt16")});
    model->getEnumTypes().add(datamodel::EnumType("e", "tUInt8"));
    EXPECT_NO_THROW(checkAll(*model));
    EXPECT_EQ(protocolOf(*model),
              (Problems{{"e", "EnumType ('e'): The used data_type 'tUInt8' is not defined"}}));
}

TEST(ValidationRulesTest, EnumerationDataTypeWithoutState)
{
    auto model = newModel();
    model->getDataTypes().add(datamodel::DataType("t", 8));
    model->getEnumTypes().add(datamodel::EnumType("e", "t"));
    // Only e is checked, so t has no state. That is reported, yet e stays good_enough rather than
    // invalid.
    check(*model->getEnumTypes().access("e"), *model);
    EXPECT_EQ(protocolOf(*model),
              (Problems{{"e", "EnumType ('e'): The used data_type 't' has no validation state"}}));
    EXPECT_EQ(getValidationInfo(*model->getEnumTypes().get("e"))->getLevel(),
              ValidationLevel::good_enough);
}

TEST(ValidationInfoTest, Levels)
{
    // A fresh state is not_validated, which ranks below good_enough.
    ValidationInfo info;
    EXPECT_EQ(info.getLevel(), ValidationLevel::not_validated);
    EXPECT_FALSE(info.isAtLeast(ValidationLevel::good_enough));

    auto model = newModel();
    // The undefined unit "u" lowers the data type only to good_enough. The service level follows
    // it.
    model->getDataTypes().add(datamodel::DataType("t", 8, {}, {}, "u"));
    auto data_type = model->getDataTypes().access("t");
    check(*data_type, *model);
    // check reuses this same ValidationInfo, so the reference stays valid through the resets and
    // rechecks below.
    const ValidationInfo& state = *getValidationInfo(*data_type);
    EXPECT_EQ(state.getLevel(), ValidationLevel::good_enough);
    EXPECT_TRUE(state.isAtLeast(ValidationLevel::good_enough));
    EXPECT_FALSE(state.isAtLeast(ValidationLevel::valid));
    EXPECT_EQ(getValidationServiceInfo(*model)->getLevel(), ValidationLevel::good_enough);

    // Bit size 0 makes the level invalid, with two problems, the bit-size one first. invalid is
    // not even at least not_validated, so it ranks lowest.
    data_type->setBitSize(0);
    getValidationInfo(*data_type)->reset();
    check(*data_type, *model);
    EXPECT_EQ(state.getLevel(), ValidationLevel::invalid);
    EXPECT_FALSE(state.isAtLeast(ValidationLevel::not_validated));
    EXPECT_EQ(state.getProblems().size(), 2u);
    EXPECT_EQ(state.getProblems().front().message,
              "DataType ('t'): The bit_size of t is invalid (0 is not valid)");

    // With bit size 8 and no unit, nothing is left to report, and both the item and the service
    // become valid.
    data_type->setBitSize(8);
    data_type->setUnitName("");
    getValidationInfo(*data_type)->reset();
    check(*data_type, *model);
    EXPECT_EQ(state.getLevel(), ValidationLevel::valid);
    EXPECT_EQ(getValidationServiceInfo(*model)->getLevel(), ValidationLevel::valid);
}

TEST(ValidationInfoTest, ValidatingTwiceKeepsOneSetOfProblems)
{
    auto model = newModel();
    model->getDataTypes().add(datamodel::DataType("t", 0));
    auto data_type = model->getDataTypes().access("t");
    // The second check adds no second copy of the bit-size problem, and neither does reset
    // followed by check. relinkToService then removes the item's problem from the protocol.
    check(*data_type, *model);
    check(*data_type, *model);
    EXPECT_EQ(protocolOf(*model).size(), 1u);
    getValidationInfo(*data_type)->reset();
    check(*data_type, *model);
    EXPECT_EQ(protocolOf(*model).size(), 1u);
    getValidationInfo(*data_type)->relinkToService(*model);
    EXPECT_TRUE(protocolOf(*model).empty());
}

TEST(ValidationInfoTest, ProblemsAboveWarningAreNotStored)
{
    ValidationInfo info;
    // A level-3 problem is dropped. Problems built without a level come before the level-2 one
    // even though it was added first, and the duplicate "e" is kept twice.
    info.addProblem(ValidationServiceInfo::ValidationProblem(3, {"x", "y"}));
    EXPECT_TRUE(info.getProblems().empty());
    info.addProblem(ValidationServiceInfo::ValidationProblem(2, {"x", "w"}));
    info.addProblem(ValidationServiceInfo::ValidationProblem({"x", "e"}));
    info.addProblem(ValidationServiceInfo::ValidationProblem({"x", "e"}));
    EXPECT_EQ(info.getProblems(), (Problems{{"x", "e"}, {"x", "e"}, {"x", "w"}}));

    // The service keeps a problem under the identity it is given.
    ValidationServiceInfo service;
    // Problems are stored under the identity passed in, not under their own pointer. Removing by
    // problem.get() leaves the level invalid, and only removing by identity makes it valid again.
    const auto problem = std::make_shared<ValidationServiceInfo::ValidationProblem>(Problem{"x", "s"});
    const auto other = std::make_shared<ValidationServiceInfo::ValidationProblem>(Problem{"x", "o"});
    const ValidationServiceInfo::ProblemIdentity identity = other.get();
    service.addProblem(identity, std::make_shared<ValidationServiceInfo::ValidationProblem>(3, Problem{"x", "y"}));
    service.addProblem(identity, problem);
    EXPECT_EQ(service.getProblems(), (Problems{{"x", "s"}}));
    service.removeProblem(problem.get(), 1);
    EXPECT_EQ(service.getLevel(), ValidationLevel::invalid);
    service.removeProblem(identity, 1);
    EXPECT_EQ(service.getLevel(), ValidationLevel::valid);
}

TEST(ValidationServiceInfoTest, Dependencies)
{
    using Service = ValidationServiceInfo;
    Service service;
    // The records are keyed by the used type, "t" or "u", and hold an ordered set of dependents.
    // Adding a→t again changes nothing, so "t" holds a then b.
    service.addDependency({Service::struct_to_data_type, "a", "t"});
    service.addDependency({Service::struct_to_data_type, "b", "t"});
    service.addDependency({Service::struct_to_data_type, "a", "t"});
    service.addDependency({Service::struct_to_data_type, "a", "u"});
    auto& records = service.getRecords(Service::struct_to_data_type);
    EXPECT_EQ(records.at("t").toVector(), (std::vector<std::string>{"a", "b"}));

    // Renaming a to c moves it to the end of "t", giving {"b", "c"}, and it also renames the entry
    // under "u".
    Service::renameDependent("a", "c", records);
    EXPECT_EQ(records.at("t").toVector(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(records.at("u").toVector(), (std::vector<std::string>{"c"}));

    // Both calls hand back the two dependents of "t". With "t" as the second argument the key
    // stays; with "v" the entry under "t" is gone.
    EXPECT_EQ(Service::takeDependents(records, "t", "t").size(), 2u);
    EXPECT_EQ(records.count("t"), 1u);
    EXPECT_EQ(Service::takeDependents(records, "t", "v").size(), 2u);
    EXPECT_EQ(records.count("t"), 0u);

    // Removing the last dependent leaves an empty set under "u", not a missing key.
    Service::removeDependent("c", records);
    EXPECT_TRUE(records.at("u").empty());
}

// Large sets, with names erased and inserted again in a long random sequence,
// keep the order of inserting, as a plain list of the names does.
TEST(ValidationServiceInfoTest, NameSetsKeepTheOrderOfInsertingThroughErasesAndGrowth)
{
    // The fixed seed makes the run repeatable. With only 60 names, inserts often hit names already
    // present and erases often find them. One step in three erases.
    std::mt19937 random(34);
    OrderedNameSet set;
    // The reference list fixes the expected order: an erase removes the name in place, and a later
    // insert appends it at the end.
    std::vector<std::string> reference;
    for (int step = 0; step < 5000; ++step) {
        const std::string name = "s" + std::to_string(random() % 60);
        const auto found = std::find(reference.begin(), reference.end(), name);
        if (random() % 3 == 0) {
            EXPECT_EQ(set.erase(name), found != reference.end());
            if (found != reference.end()) {
                reference.erase(found);
            }
        } else {
            EXPECT_EQ(set.insert(name), found == reference.end());
            if (found == reference.end()) {
                reference.push_back(name);
            }
        }
        // ASSERT stops the test at the first step where the order diverges, and the message names
        // that step.
        ASSERT_EQ(set.toVector(), reference) << "after step " << step;
        ASSERT_EQ(set.size(), reference.size());
        EXPECT_EQ(set.contains(name), std::find(reference.begin(), reference.end(), name) != reference.end());
    }
    // Copying and moving keep the order. The moved-from set is left empty.
    const OrderedNameSet copy = set;
    EXPECT_EQ(copy.toVector(), reference);
    OrderedNameSet moved = std::move(set);
    EXPECT_EQ(moved.toVector(), reference);
    EXPECT_TRUE(set.empty());  // NOLINT: moved from on purpose
}

TEST(ValidationServiceInfoTest, ModelChangedResetsDependentsTransitivelyOnce)
{
    auto model = newModel();
    // t is used by e, by inner both directly and through e, and by side. outer uses inner twice,
    // and self uses itself.
    model->getDataTypes().add(datamodel::DataType("t", 8));
    model->getEnumTypes().add(datamodel::EnumType("e", "t"));
    addStruct(*model, "inner", {element("a", "t"), element("b", "e")});
    addStruct(*model, "outer", {element("i", "inner"), element("j", "inner")});
    addStruct(*model, "self", {element("s", "self")});
    addStruct(*model, "side", {element("c", "t")});
    checkAll(*model);

    ValidationServiceInfo::InvalidatedTypes invalidated;
    // Each dependent appears once even when it is reached twice, as inner is through a and b, and
    // outer through i and j. outer follows inner, before the direct dependent side.
    getValidationServiceInfo(*model)->modelChanged("t", TypeOfType::data_type, *model, invalidated);
    EXPECT_EQ(invalidated.enum_types, (std::vector<std::string>{"e"}));
    // What depends on a dependent comes right after it.
    EXPECT_EQ(invalidated.struct_types, (std::vector<std::string>{"inner", "outer", "side"}));
    // Invalidation also resets the state of each dependent, down to not_validated.
    EXPECT_EQ(getValidationInfo(*model->getStructTypes().get("outer"))->getLevel(),
              ValidationLevel::not_validated);

    ValidationServiceInfo::InvalidatedTypes own;
    // A struct type that contains itself is listed once, so the self-reference does not make the
    // walk repeat.
    getValidationServiceInfo(*model)->modelChanged("self", TypeOfType::struct_type, *model, own);
    EXPECT_EQ(own.struct_types, (std::vector<std::string>{"self"}));
}

TEST(ValidationServiceInfoTest, ProtocolFollowsTheOrderOfTheContainers)
{
    auto model = newModel();
    // The names are added out of alphabetical order, so a protocol sorted by name would fail the
    // checks below.
    for (const char* name : {"z", "a", "m"}) {
        model->getDataTypes().add(datamodel::DataType(name, 0));
    }
    // The unit problem of w is a lower level than the bit-size problems, yet it still comes last,
    // by container order and not by severity.
    model->getDataTypes().add(datamodel::DataType("w", 8, {}, {}, "nounit"));
    checkAll(*model);
    const Problems protocol = protocolOf(*model);
    ASSERT_EQ(protocol.size(), 4u);
    EXPECT_EQ(protocol[0].item_name, "z");
    EXPECT_EQ(protocol[1].item_name, "a");
    EXPECT_EQ(protocol[2].item_name, "m");
    EXPECT_EQ(protocol[3].item_name, "w");
}

} // namespace

// Merging definitions with everything they depend on.

#include <ddl/dd/data_definition.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using Element = datamodel::StructType::Element;

// Builds a struct element that names its type and, optionally, a unit by name; the
// DeserializedInfo of 1 and the four empty arguments fill the rest, so only the name, the type and
// the unit differ between elements in these tests.
Element element(const std::string& name, const std::string& type_name, const std::string& unit = {})
{
    return Element(name, type_name, datamodel::StructType::DeserializedInfo(1), {}, {}, {}, {}, unit);
}

// Adds a struct type named name with version "1" and no language version; its elements keep the
// order of the vector, which DependenciesArriveInElementOrder relies on.
void addStruct(DataDefinition& definition, const std::string& name, const std::vector<Element>& elements)
{
    definition.getStructTypes().add(
        datamodel::StructType(name, "1", {}, {}, Version::version_not_set, elements));
}

/// Counts every event that the model announces to the validated definition.
class EventCounter : public ddl::dd::utility::ModelObserverUtility<datamodel::BaseUnit, datamodel::ModelEventCode>,
                     public ddl::dd::utility::ModelObserverUtility<datamodel::Unit, datamodel::ModelEventCode>,
                     public ddl::dd::utility::ModelObserverUtility<datamodel::DataType, datamodel::ModelEventCode>,
                     public ddl::dd::utility::ModelObserverUtility<datamodel::EnumType, datamodel::ModelEventCode>,
                     public ddl::dd::utility::ModelObserverUtility<datamodel::StructType, datamodel::ModelEventCode>,
                     public ddl::dd::utility::ModelObserverUtility<datamodel::Stream, datamodel::ModelEventCode> {
public:
    // Attaches this object to six model subjects, one per item kind. Only events of these six
    // kinds are counted, so a merge that adds a unit prefix or a stream meta type is not seen.
    explicit EventCounter(datamodel::DataDefinition& model) : _model(model)
    {
        watch<datamodel::BaseUnit>();
        watch<datamodel::Unit>();
        watch<datamodel::DataType>();
        watch<datamodel::EnumType>();
        watch<datamodel::StructType>();
        watch<datamodel::Stream>();
    }
    // Detaches from the same six subjects, so the model no longer calls this object once it is
    // gone; the counters in the tests are destroyed before their targets.
    ~EventCounter() override
    {
        unwatch<datamodel::BaseUnit>();
        unwatch<datamodel::Unit>();
        unwatch<datamodel::DataType>();
        unwatch<datamodel::EnumType>();
        unwatch<datamodel::StructType>();
        unwatch<datamodel::Stream>();
    }
    // Every event counts once, whatever its code and info, so count is the total number of
    // announcements.
    void modelChanged(datamodel::ModelEventCode, datamodel::BaseUnit&, const std::string&) override { ++count; }
    void modelChanged(datamodel::ModelEventCode, datamodel::Unit&, const std::string&) override { ++count; }
    void modelChanged(datamodel::ModelEventCode, datamodel::DataType&, const std::string&) override { ++count; }
    void modelChanged(datamodel::ModelEventCode, datamodel::EnumType&, const std::string&) override { ++count; }
    void modelChanged(datamodel::ModelEventCode, datamodel::StructType&, const std::string&) override { ++count; }
    void modelChanged(datamodel::ModelEventCode, datamodel::Stream&, const std::string&) override { ++count; }

    int count = 0;

private:
    template <typename T>
    void watch()
    {
        // The model derives from one ModelSubjectUtility per item kind; the cast picks the base
        // for T, because attachObserver alone would be ambiguous.
        static_cast<ddl::dd::utility::ModelSubjectUtility<T, datamodel::ModelEventCode>&>(_model).attachObserver(this);
    }
    template <typename T>
    void unwatch()
    {
        static_cast<ddl::dd::utility::ModelSubjectUtility<T, datamodel::ModelEventCode>&>(_model).detachObserver(this);
    }
    datamodel::DataDefinition& _model;
};

// A source whose items form one dependency chain: the stream "video" uses "outer", which uses
// "inner" twice; "inner" uses "velocity" (unit "speed", built on "Furlong" and "Second"), "mode"
// (over "tInt8") and "tUInt16" with unit "Metre". "Metre", "Second" and "tInt8" are not defined
// here. The stream meta type "derived" has the parent "base".
DataDefinition sourceDefinition()
{
    DataDefinition source;
    source.getBaseUnits().add(datamodel::BaseUnit("Furlong", "fur", ""));
    source.getUnits().add(datamodel::Unit("speed", "1", "1", "0", {{"Furlong", 1, "kilo"}, {"Second", -1, "mili"}}));
    source.getDataTypes().add(datamodel::DataType("velocity", 32, {}, {}, "speed"));
    source.getEnumTypes().add(datamodel::EnumType("mode", "tInt8", {{"off", "0"}, {"on", "1"}}));
    addStruct(source, "inner", {element("v", "velocity"), element("m", "mode"), element("w", "tUInt16", "Metre")});
    addStruct(source, "outer", {element("a", "inner"), element("b", "inner")});
    source.getStreamMetaTypes().add(datamodel::StreamMetaType("base"));
    source.getStreamMetaTypes().add(datamodel::StreamMetaType("derived", "1", "base"));
    source.getStreams().add(datamodel::Stream("video", "derived", {}, {{"frame", "outer"}}));
    return source;
}

// Sorted, so the comparisons below check which names arrived, not the order the containers keep.
template <typename Map>
std::vector<std::string> namesOf(const Map& map)
{
    std::vector<std::string> names;
    for (const auto& entry : map) {
        names.push_back(entry.first);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The target keeps its own version 3.0 after the merge. A second merge of the same source must
// announce nothing at all, so items that are already present and equal are not added again.
TEST(DataDefinitionAddTest, WholeMergeTakesEverythingButTheHeaderAndOnlyOnce)
{
    const DataDefinition source = sourceDefinition();
    DataDefinition target(Version(3, 0));
    target.add(source);
    EXPECT_EQ(namesOf(target.getBaseUnits()), namesOf(source.getBaseUnits()));
    EXPECT_EQ(namesOf(target.getUnitPrefixes()), namesOf(source.getUnitPrefixes()));
    EXPECT_EQ(namesOf(target.getUnits()), namesOf(source.getUnits()));
    EXPECT_EQ(namesOf(target.getDataTypes()), namesOf(source.getDataTypes()));
    EXPECT_EQ(namesOf(target.getEnumTypes()), namesOf(source.getEnumTypes()));
    EXPECT_EQ(namesOf(target.getStructTypes()), namesOf(source.getStructTypes()));
    EXPECT_EQ(namesOf(target.getStreamMetaTypes()), namesOf(source.getStreamMetaTypes()));
    EXPECT_EQ(namesOf(target.getStreams()), namesOf(source.getStreams()));
    EXPECT_EQ(target.getVersion(), Version(3, 0));
    EXPECT_TRUE(target.isValid(ValidationLevel::valid));
    EXPECT_TRUE(target.getStructTypeAccess("outer").isValid());

    // Attached only after the first merge, so the count covers the second merge alone.
    EventCounter counter(*target.getModel());
    target.add(source);
    EXPECT_EQ(counter.count, 0);
}

TEST(DataDefinitionAddTest, OneStructTypeBringsItsDependencies)
{
    const DataDefinition source = sourceDefinition();
    DataDefinition target;
    // Adding only "outer" must bring both struct types and everything they use, down to base
    // units. The stream that uses "outer" is not brought in, because dependencies are followed
    // downwards only.
    target.add(*source.getStructTypes().get("outer"), source);
    for (const char* type : {"inner", "outer"}) {
        EXPECT_TRUE(target.getStructTypes().contains(type)) << type;
    }
    for (const char* type : {"velocity", "tInt8", "tUInt16"}) {
        EXPECT_TRUE(target.getDataTypes().contains(type)) << type;
    }
    EXPECT_TRUE(target.getEnumTypes().contains("mode"));
    EXPECT_TRUE(target.getUnits().contains("speed"));
    EXPECT_TRUE(target.getBaseUnits().contains("Furlong"));
    // "Metre" is expected in the target although the source defines no such base unit; the element
    // only names it.
    EXPECT_TRUE(target.getBaseUnits().contains("Metre"));
    EXPECT_FALSE(target.getStreams().contains("video"));
    EXPECT_TRUE(target.isValid(ValidationLevel::valid));

    // "tFloat32" is not in the source, yet the call succeeds and the target gains it. "base" names
    // a stream meta type, not a data type, so addTypeByName finds nothing for it.
    EXPECT_TRUE(DataDefinition::addTypeByName("tFloat32", source, target));
    EXPECT_TRUE(target.getDataTypes().contains("tFloat32"));
    EXPECT_FALSE(DataDefinition::addTypeByName("nothing", source, target));
    EXPECT_FALSE(DataDefinition::addTypeByName("base", source, target));
    // Adding "derived" must also bring its parent "base".
    EXPECT_TRUE(DataDefinition::addStreamTypeByName("derived", source, target));
    EXPECT_TRUE(target.getStreamMetaTypes().contains("base"));
    EXPECT_FALSE(DataDefinition::addUnitByName("nothing", source, target));
}

// Element "a" brings "A" and "tUInt8". Element "b" brings all of "inner" ("B" and "tUInt16")
// before "outer" itself. Element "c" brings "tInt64" last.
TEST(DataDefinitionAddTest, DependenciesArriveInElementOrder)
{
    // Each element's unit and type come before the next element's, a used
    // struct type with its own dependencies included; writers keep that order.
    DataDefinition source;
    source.getBaseUnits().add(datamodel::BaseUnit("A", "a", ""));
    source.getBaseUnits().add(datamodel::BaseUnit("B", "b", ""));
    addStruct(source, "inner", {element("x", "tUInt16", "B")});
    addStruct(source, "outer", {element("a", "tUInt8", "A"), element("b", "inner"), element("c", "tInt64")});
    DataDefinition target;
    target.add(*source.getStructTypes().get("outer"), source);

    // Unlike namesOf, this keeps the container's own order, which is the order of addition that
    // the test checks.
    const auto inOrder = [](const auto& map) {
        std::vector<std::string> names;
        for (const auto& entry : map) {
            names.push_back(entry.first);
        }
        return names;
    };
    EXPECT_EQ(inOrder(target.getBaseUnits()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(inOrder(target.getDataTypes()), (std::vector<std::string>{"tUInt8", "tUInt16", "tInt64"}));
    EXPECT_EQ(inOrder(target.getStructTypes()), (std::vector<std::string>{"inner", "outer"}));
}

TEST(DataDefinitionAddTest, FailureTexts)
{
    // Each case builds a fresh source, merges it into a fresh target in its own way, and must
    // throw an Error whose text matches exactly.
    struct Case {
        const char* label;
        std::function<void(DataDefinition&)> build;
        std::function<void(DataDefinition&, const DataDefinition&)> merge;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"struct type that contains itself",
         [](DataDefinition& s) { addStruct(s, "S", {element("e", "S")}); },
         [](DataDefinition& t, const DataDefinition& s) { t.add(s); },
         "DataDefinition::add(S): recursion detected for StructType :S"},
        {"two struct types that contain each other",
         [](DataDefinition& s) {
             addStruct(s, "A", {element("b", "B")});
             addStruct(s, "B", {element("a", "A")});
         },
         [](DataDefinition& t, const DataDefinition& s) { t.add(*s.getStructTypes().get("A"), s); },
         "DataDefinition::add(A): recursion detected for StructType :A"},
        {"cycle of stream meta type parents",
         [](DataDefinition& s) {
             s.getStreamMetaTypes().add(datamodel::StreamMetaType("x", "1", "y"));
             s.getStreamMetaTypes().add(datamodel::StreamMetaType("y", "1", "x"));
         },
         [](DataDefinition& t, const DataDefinition& s) { t.add(s); },
         "DataDefinition::add(x): recursion detected for StreamMetaType :x"},
        {"data type with a unit that the source lacks",
         [](DataDefinition& s) { s.getDataTypes().add(datamodel::DataType("len", 8, {}, {}, "m")); },
         [](DataDefinition& t, const DataDefinition& s) {
             // The target already has a base unit "m", but the data type's unit is still looked up
             // in the source, which lacks it, so the merge fails.
             t.getBaseUnits().add(datamodel::BaseUnit("m", "m", ""));
             t.add(s);
         },
         "DataDefinition::add(len): datatype defines an unit with m but can not find in source DD"},
        {"enumeration over an unknown data type",
         [](DataDefinition& s) { s.getEnumTypes().add(datamodel::EnumType("e", "nothing")); },
         [](DataDefinition& t, const DataDefinition& s) { t.add(s); },
         "DataDefinition::add(e): enumtype defines a datatype with nothing but can not find in source DD "
         "and is not a predefined type"},
        {"different item under a taken name",
         [](DataDefinition& s) { s.getDataTypes().add(datamodel::DataType("t", 8)); },
         [](DataDefinition& t, const DataDefinition& s) {
             // The same name with a different bit size counts as a conflict, not as an item that
             // is already present. The error comes from the data types container, not from the
             // merge.
             t.getDataTypes().add(datamodel::DataType("t", 16));
             t.add(s);
         },
         "datamodel::DataDefinition::DataTypes::add(t): value with the given name already exists"},
    };
    for (const Case& c : cases) {
        DataDefinition source;
        c.build(source);
        DataDefinition target;
        try {
            c.merge(target, source);
            ADD_FAILURE() << c.label << ": no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.text) << c.label;
        }
        // The guards are clear again: an unrelated merge is not refused.
        DataDefinition other;
        addStruct(other, "S2", {element("e", "tUInt8")});
        other.getStreamMetaTypes().add(datamodel::StreamMetaType("x2"));
        // The target may already hold items from the failed case, such as "m" or the data type
        // "t"; "other" uses none of their names, so they are not in its way.
        EXPECT_NO_THROW(target.add(other)) << c.label;
    }
}

// A direct self-reference, merged twice into the same target: first as a whole definition, then as
// a single struct type.
TEST(DataDefinitionAddTest, GuardsClearAfterAFailureOfTheSameItem)
{
    DataDefinition source;
    addStruct(source, "S", {element("e", "S")});
    DataDefinition target;
    EXPECT_THROW(target.add(source), Error);
    try {
        // If the first failure had left "S" marked as in progress, this call could still throw,
        // but a different error would break the text check below.
        target.add(*source.getStructTypes().get("S"), source);
        FAIL();
    } catch (const Error& error) {
        // Refused for the recursion again, not because a guard was left over.
        EXPECT_STREQ(error.what(), "DataDefinition::add(S): recursion detected for StructType :S");
    }
}

// Merging a definition with unresolved names does not throw. The enum's predefined base type
// "tInt8" is copied in, while the stream with an unknown meta type and the struct with an
// undefined element type are taken as they are. The result then fails validation even at the
// good_enough level.
TEST(DataDefinitionAddTest, LenientCases)
{
    DataDefinition source;
    source.getEnumTypes().add(datamodel::EnumType("e", "tInt8"));
    source.getStreams().add(datamodel::Stream("s", "unknown"));
    addStruct(source, "loose", {element("x", "undefined_type")});
    DataDefinition target;
    EXPECT_NO_THROW(target.add(source));
    EXPECT_TRUE(target.getDataTypes().contains("tInt8"));
    EXPECT_TRUE(target.getStreams().contains("s"));
    EXPECT_TRUE(target.getStructTypes().contains("loose"));
    EXPECT_FALSE(target.isValid(ValidationLevel::good_enough));
}

// Each struct at a level uses all four structs of the level below, so the dependencies of "s5_0"
// overlap heavily.
TEST(DataDefinitionAddTest, SharedDependenciesOfADeepDescriptionMergeOnce)
{
    // Six levels of struct types, each using four of the level below.
    DataDefinition source;
    const int levels = 6;
    const int fan_out = 4;
    for (int level = 0; level < levels; ++level) {
        for (int i = 0; i < fan_out; ++i) {
            std::vector<Element> elements;
            for (int j = 0; j < fan_out; ++j) {
                elements.push_back(level == 0 ? element("e" + std::to_string(j), "tUInt32")
                                              : element("e" + std::to_string(j),
                                                        "s" + std::to_string(level - 1) + "_"
                                                            + std::to_string(j)));
            }
            // Names are "s<level>_<i>". Level-0 structs hold four "tUInt32" elements, and each
            // higher struct holds "s<level-1>_0" to "s<level-1>_3".
            addStruct(source, "s" + std::to_string(level) + "_" + std::to_string(i), elements);
        }
    }
    DataDefinition target;
    EventCounter counter(*target.getModel());
    target.add(*source.getStructTypes().get("s5_0"), source);
    // One top struct plus four per level below it: 1 + 4 * 5 = 21. Following every element without
    // merging shared ones only once would visit 1 + 4 + 16 + 64 + 256 + 1024 = 1365 struct types.
    EXPECT_EQ(target.getStructTypes().getSize(), 21u);
    // One addition per merged item: 21 struct types and one data type.
    EXPECT_EQ(counter.count, 22);
    EXPECT_TRUE(target.isValid(ValidationLevel::valid));
}

} // namespace

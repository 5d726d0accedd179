// The container members the description editor uses to remove, insert and
// reach entries of a loaded model, seen through the model's own owners.

#include "core_test_support.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/datamodel/data_definition.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace ddl::dd::datamodel;
using ddl::dd::utility::ModelObserverUtility;
using ddl::dd::utility::ModelSubjectUtility;

// Keeps each event passed to it as a pair of the event code, cast to int, and the info text, in
// arrival order, so a test can compare the whole sequence with one expected vector.
template <typename T>
class Recorder : public ModelObserverUtility<T, ModelEventCode> {
public:
    void modelChanged(ModelEventCode event_code, T&, const std::string& info) override
    {
        events.emplace_back(static_cast<int>(event_code), info);
    }
    std::vector<std::pair<int, std::string>> events;
};

// Each test gets its own model read from base.description, so removals and inserts in one test
// never reach another.
class ContainerMembersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_model = std::make_shared<DataDefinition>(
            ddl::dd::DDFromXMLFactory::readFromFile(core_test::dataFile("base.description"), false));
    }
    // Returns the writable struct type of the model by name, so changes made through it act on the
    // model's own object.
    std::shared_ptr<StructType> structType(const std::string& name)
    {
        return m_model->getStructTypes().access(name);
    }
    // Copies an element and gives it a new name, so an insert can reuse a valid element of the
    // struct without clashing with the name of the original.
    static StructType::Element renamedCopy(const StructType::Element& element, const std::string& name)
    {
        StructType::Element copy(element);
        copy.setName(name);
        return copy;
    }
    std::shared_ptr<DataDefinition> m_model;
};

// Returns the message of the ddl::dd::Error the action throws, or "no error" when it returns
// normally; any other exception type passes through to the test.
std::string errorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ddl::dd::Error& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(ContainerMembersTest, RemovingAMissingNameNamesTheContainer)
{
    auto colour = m_model->getEnumTypes().access("colour");
    // Each case pairs the container name the message must begin with and a removal of a name that
    // no container holds.
    const struct Case {
        const char* container;
        std::function<void()> remove;
    } cases[] = {
        {"datamodel::DataDefinition::BaseUnit", [&] { m_model->getBaseUnits().remove("nope"); }},
        {"datamodel::DataDefinition::UnitPrefixes", [&] { m_model->getUnitPrefixes().remove("nope"); }},
        {"datamodel::DataDefinition::Units", [&] { m_model->getUnits().remove("nope"); }},
        {"datamodel::DataDefinition::DataTypes", [&] { m_model->getDataTypes().remove("nope"); }},
        {"datamodel::DataDefinition::EnumTypes", [&] { m_model->getEnumTypes().remove("nope"); }},
        {"datamodel::DataDefinition::StructTypes", [&] { m_model->getStructTypes().remove("nope"); }},
        {"datamodel::DataDefinition::StreamMetaTypes", [&] { m_model->getStreamMetaTypes().remove("nope"); }},
        {"datamodel::DataDefinition::Streams", [&] { m_model->getStreams().remove("nope"); }},
        {"dd::EnumTypes::Elements", [&] { colour->getElements().remove("nope"); }},
        {"datamodel::StructType::Elements", [&] { structType("inner")->getElements().remove("nope"); }},
    };
    for (const Case& c : cases) {
        // For the data types this expects "datamodel::DataDefinition::DataTypes::remove(nope):
        // value with the given name does not exist".
        EXPECT_EQ(errorText(c.remove),
                  std::string(c.container) + "::remove(nope): value with the given name does not exist");
    }
    // The failed removals leave the containers as they were: the model still has its three struct
    // types and colour its two elements.
    EXPECT_EQ(m_model->getStructTypes().getSize(), 3u);
    EXPECT_EQ(colour->getElements().getSize(), 2u);
}

TEST_F(ContainerMembersTest, RemovingTellsTheModelsObservers)
{
    Recorder<DataType> data_types;
    // The cast picks the subject base for DataType, so the recorder hears about data type changes
    // only; the enum recorder below is attached to the colour enum itself.
    static_cast<ModelSubjectUtility<DataType, ModelEventCode>&>(*m_model).attachObserver(&data_types);
    Recorder<EnumType> enums;
    auto colour = m_model->getEnumTypes().access("colour");
    static_cast<ModelSubjectUtility<EnumType, ModelEventCode>&>(*colour).attachObserver(&enums);

    m_model->getDataTypes().remove("tUInt16");
    colour->getElements().remove("red");

    // A removed data type is reported as item_removed to the model's observers, while a removed
    // enum element is reported as subitem_removed to the enum's own observers, each with the
    // removed name as info.
    EXPECT_EQ(data_types.events, (std::vector<std::pair<int, std::string>>{{item_removed, "tUInt16"}}));
    EXPECT_EQ(enums.events, (std::vector<std::pair<int, std::string>>{{subitem_removed, "red"}}));
    EXPECT_FALSE(m_model->getDataTypes().contains("tUInt16"));
    EXPECT_FALSE(colour->getElements().access("red"));
    ASSERT_TRUE(colour->getElements().access("green"));
    // Both recorders are detached before they go out of scope, so neither subject keeps a pointer
    // to a destroyed recorder.
    static_cast<ModelSubjectUtility<DataType, ModelEventCode>&>(*m_model).detachObserver(&data_types);
    static_cast<ModelSubjectUtility<EnumType, ModelEventCode>&>(*colour).detachObserver(&enums);
}

TEST_F(ContainerMembersTest, RemovingEveryElementEmptiesListAndIndex)
{
    auto inner = structType("inner");
    Recorder<StructType> recorder;
    static_cast<ModelSubjectUtility<StructType, ModelEventCode>&>(*inner).attachObserver(&recorder);

    inner->getElements().remove("c");
    inner->getElements().remove("a");

    EXPECT_EQ(inner->getElements().getSize(), 0u);
    // Both the element list and its name index must be empty; a stale index entry would let access
    // still find a removed name.
    EXPECT_TRUE(inner->getElements().getNameIndex().empty());
    EXPECT_FALSE(inner->getElements().access("a"));
    EXPECT_EQ(recorder.events,
              (std::vector<std::pair<int, std::string>>{{subitem_removed, "c"}, {subitem_removed, "a"}}));
    static_cast<ModelSubjectUtility<StructType, ModelEventCode>&>(*inner).detachObserver(&recorder);
}

TEST_F(ContainerMembersTest, InsertingPlacesTheElementAndTellsTheStruct)
{
    auto outer = structType("outer");
    auto& elements = outer->getElements();
    const StructType::Element b = *elements.get("b");
    Recorder<StructType> recorder;
    static_cast<ModelSubjectUtility<StructType, ModelEventCode>&>(*outer).attachObserver(&recorder);

    // Outer starts as i, b. Inserting at 0 gives first, i, b and is reported as subitem_inserted;
    // inserting at 3, the current size, appends and is reported as subitem_added.
    elements.insert(0, renamedCopy(b, "first"));
    elements.insert(3, renamedCopy(b, "last"));
    // With four elements, position 5 is past the end and is refused; the duplicate name below is
    // refused with the message of add, not insert.
    EXPECT_EQ(errorText([&] { elements.insert(5, renamedCopy(b, "beyond")); }),
              "datamodel::StructType::Elements::insert(beyond): given pos_idx is invalid");
    EXPECT_EQ(errorText([&] { elements.insert(1, renamedCopy(b, "i")); }),
              "datamodel::StructType::Elements::add(i): value with the given name already exists");
    // Because this is a no-op, no event is recorded for it and the order stays first, i, b, last.
    elements.insert(1, b);  // equal to the element of that name: nothing happens

    std::vector<std::string> order;
    for (const auto& element : elements) {
        order.push_back(element->getName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "i", "b", "last"}));
    EXPECT_EQ(recorder.events,
              (std::vector<std::pair<int, std::string>>{{subitem_inserted, "first"}, {subitem_added, "last"}}));
    // The writable access reaches the inserted copy, not the caller's object.
    auto first = elements.access("first");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, *elements.begin());
    static_cast<ModelSubjectUtility<StructType, ModelEventCode>&>(*outer).detachObserver(&recorder);
}

TEST_F(ContainerMembersTest, ListsAndMapsWithoutParentChangeQuietly)
{
    auto inner = structType("inner");
    // The copy has no model behind it, so removing from it only changes its own list: one element,
    // c, remains, and the model's inner keeps a and c.
    StructType detached(*inner);  // a copy: its own list, no model behind it
    auto& elements = detached.getElements();
    elements.remove("a");
    EXPECT_EQ(elements.getSize(), 1u);
    EXPECT_TRUE(elements.access("c"));
}

TEST(RefUnitTest, DefaultIsEmpty)
{
    // A default RefUnit has empty unit and prefix names and a power of 0.
    const Unit::RefUnit ref_unit;
    EXPECT_EQ(ref_unit.getUnitName(), "");
    EXPECT_EQ(ref_unit.getPrefixName(), "");
    EXPECT_EQ(ref_unit.getPower(), 0);
}

} // namespace

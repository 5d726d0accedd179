/*
 * Tests InfoMap, which keeps at most one shared info object per info type. setInfo files an object
 * under its INFO_TYPE and replaces any earlier one. It refuses a null pointer, or an object whose
 * run-time type differs from its compile-time INFO_TYPE, and then leaves the map unchanged.
 * getInfo looks up either by info type number or by class. Items that hold a map start with none
 * when copied or moved, and keep their own on assignment.
 */
#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/named_container_info.h>
#include <ddl/dd/dd_error.h>

#include "container_test_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace ddl::dd;
using datamodel::Info;
using datamodel::InfoMap;

class StateInfo : public Info<StateInfo> {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::validation_info;
    explicit StateInfo(int state = 0) : value(state) {}
    // Lets a test tell which of two stored objects a lookup returned.
    int value;
};

class PlacementInfo : public Info<PlacementInfo> {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::element_type_info;
};

/// Claims another info type at compile time than it answers at run time.
class MislabelledInfo : public StateInfo {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::type_info;
};

TEST(InfoMapTest, StoresOnePiecePerInfoType)
{
    InfoMap map;
    EXPECT_EQ(map.getInfo<StateInfo>(), nullptr);
    EXPECT_EQ(map.getInfo(datamodel::info_type::validation_info), nullptr);

    map.setInfo(std::make_shared<StateInfo>(1));
    auto second = std::make_shared<StateInfo>(2);
    // Replaces the first object, since both have the validation info type.
    map.setInfo(second);
    EXPECT_EQ(map.getInfo<StateInfo>(), second.get());
    EXPECT_EQ(map.getInfo(datamodel::info_type::validation_info), second.get());
    const InfoMap& constant = map;
    // The const overload of the typed lookup finds the same object.
    EXPECT_EQ(constant.getInfo<StateInfo>()->value, 2);
}

TEST(InfoMapTest, AnotherClassOfTheSameInfoTypeYieldsNull)
{
    ddl_test::ListOwner owner;  // holds its name index under info type 3
    EXPECT_NE(owner.getInfo(datamodel::info_type::named_container_info), nullptr);
    EXPECT_EQ(owner.getInfo<PlacementInfo>(), nullptr);
    EXPECT_NE(owner.getInfo<ddl_test::ListOwner::IndexInfo>(), nullptr);
}

TEST(InfoMapTest, MismatchedInfoTypeIsRefusedAndChangesNothing)
{
    InfoMap map;
    auto kept = std::make_shared<StateInfo>(1);
    map.setInfo(kept);
    try {
        map.setInfo(std::make_shared<MislabelledInfo>());
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(),
                     "InfoMap::setInfo: Registration not possible, runtime info is differnt then compiletime info");
    }
    // The refused object was not filed under the type it claims, and the earlier object is
    // untouched.
    EXPECT_EQ(map.getInfo(datamodel::info_type::type_info), nullptr);
    EXPECT_EQ(map.getInfo<StateInfo>(), kept.get());
    // An empty pointer is refused the same way and also changes nothing.
    EXPECT_THROW(map.setInfo(std::shared_ptr<StateInfo>()), Error);
    EXPECT_EQ(map.getInfo<StateInfo>(), kept.get());
}

TEST(InfoMapTest, CopiesAndMovesStartEmptyAssignmentKeepsTheTargets)
{
    ddl_test::MapItem item("a");
    item.setInfo(std::make_shared<StateInfo>(1));
    const ddl_test::MapItem copy(item);
    // Neither the copy nor the moved-to item takes the original's info along.
    EXPECT_EQ(copy.getInfo<StateInfo>(), nullptr);
    ddl_test::MapItem moved(std::move(item));
    EXPECT_EQ(moved.getInfo<StateInfo>(), nullptr);

    ddl_test::MapItem target("t");
    auto own = std::make_shared<StateInfo>(7);
    target.setInfo(own);
    target = copy;
    // Assigning from another item leaves the target's own info in place.
    EXPECT_EQ(target.getInfo<StateInfo>(), own.get());
}

TEST(InfoMapTest, InformationLivesOnWhileShared)
{
    std::weak_ptr<StateInfo> watch;
    auto shared = std::make_shared<StateInfo>(3);
    {
        InfoMap map;
        map.setInfo(shared);
        watch = shared;
    }
    // Destroying the map dropped only its own reference; the object lives on while shared still
    // holds it.
    EXPECT_FALSE(watch.expired());
    shared.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace

/*
 * Tests the name-keyed map container. MapOwner owns the map as items and records forwarded events.
 * It can throw on one event code and offers reserved names that the map treats as taken while it
 * is the parent. The map stores copies and keeps adding order. It watches each stored item, so
 * renames rekey the entry in place and other changes pass on. It stops watching items it removes,
 * replaces or clears. Copies and moves yield maps without a parent until setParent or copyTo
 * supplies one, and errors name the container Test::Items.
 */
#include <ddl/dd/dd_error.h>
#include <ddl/dd/utility/type_access_map.h>

#include "container_test_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using ddl_test::errorText;
using ddl_test::expectSingleEvent;
using ddl_test::MapItem;
using ddl_test::MapOwner;
using Map = MapOwner::Map;

// Walks entries in iteration order and checks that each key equals its item's current name, which
// every rename must keep true.
std::vector<std::string> keysOf(const Map& map)
{
    std::vector<std::string> keys;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        EXPECT_EQ(it->first, it->second->getName());  // every key is its item's name
        keys.push_back(it->first);
    }
    return keys;
}

class TypeAccessMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.items.add(MapItem("a", "1"));
        owner.items.add(MapItem("b", "2"));
        // Drops the setup events so the counts in each test start at zero.
        owner.events.clear();
    }
    MapOwner owner;
};

TEST_F(TypeAccessMapTest, StoresACopyAndTellsTheParent)
{
    MapItem item("c", "3");
    // add by copy stores a new object, and the added event carries that stored object as subject.
    owner.items.add(item);
    auto stored = owner.items.get("c");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored.get(), &item);
    expectSingleEvent(owner.events, utility::map_item_added, "c", stored.get());

    // The caller's object is not the stored one: renaming it touches no map.
    item.setName("a");
    item.setValue("changed");
    EXPECT_EQ(owner.items.get("c")->getValue(), "3");
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(TypeAccessMapTest, IteratesInTheOrderOfAdding)
{
    // Keys come out as a, b, 0, z: in adding order, not sorted.
    owner.items.add(MapItem("0"));
    owner.items.add(MapItem("z"));
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b", "0", "z"}));
    EXPECT_EQ(owner.items.getSize(), 4u);
}

TEST_F(TypeAccessMapTest, AddingAnEqualItemByCopyChangesNothing)
{
    const auto before = owner.items.get("a");
    // The note differs, yet the item counts as equal, so the note lies outside equality. By copy,
    // the stored object stays and no event fires.
    const MapItem equal("a", "1", "other note");
    owner.items.add(equal);
    EXPECT_EQ(owner.items.get("a"), before);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessMapTest, AddingAnEqualItemByMoveReplacesTheStoredObjectInPlace)
{
    const auto before = owner.items.access("a");
    // By move, an equal item replaces the stored object at the same place and fires added again,
    // with the new object as subject.
    owner.items.add(MapItem("a", "1", "later"));
    const auto after = owner.items.get("a");
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getNote(), "later");
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].code, utility::map_item_added);
    EXPECT_EQ(owner.events[0].subject, after.get());

    // The replaced object outlives its place and is no longer watched: its
    // changes reach nobody, and renaming it is no clash.
    before->setValue("x");
    before->setName("b");
    EXPECT_EQ(before->getName(), "b");
    // Neither the value change nor the rename of the old object reached the parent.
    EXPECT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TypeAccessMapTest, ReplacedItemThatOutlivesTheMapCannotCallBack)
{
    // The replaced object is kept alive here while its map is destroyed at the end of the block.
    std::shared_ptr<MapItem> replaced;
    {
        MapOwner other;
        other.items.add(MapItem("a"));
        replaced = other.items.access("a");
        other.items.add(MapItem("a"));
    }
    replaced->setValue("after the map is gone");  // must not reach the destroyed map
    replaced->setName("renamed");
    EXPECT_EQ(replaced->getName(), "renamed");
}

TEST_F(TypeAccessMapTest, NameClashesThrowAndChangeNothing)
{
    struct Case {
        MapItem item;
        bool by_move;
        std::string text;
    };
    // A name the parent reserves counts as taken, just like a stored one.
    owner.reserved = {"taken"};
    const std::string message = "value with the given name already exists";
    // Four clashes: a stored name with another value and a reserved name, each by copy and by
    // move.
    std::vector<Case> cases = {
        {MapItem("a", "other"), false, "Test::Items::add(a): " + message},
        {MapItem("a", "other"), true, "Test::Items::add(a): " + message},
        {MapItem("taken"), false, "Test::Items::add(taken): " + message},
        {MapItem("taken"), true, "Test::Items::add(taken): " + message},
    };
    for (Case& c : cases) {
        const auto before = owner.items.get("a");
        // Each case records the thrown text; the stored a must be untouched afterwards.
        const std::string text = errorText([&] {
            if (c.by_move) {
                owner.items.add(std::move(c.item));
            } else {
                owner.items.add(c.item);
            }
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(owner.items.get("a"), before);
        // A failed add by move must leave the caller's item with its name; the expected name is
        // picked from the case's message.
        EXPECT_EQ(c.item.getName(), c.text.find("taken") != std::string::npos ? "taken" : "a")
            << "the caller's item was moved from";
    }
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessMapTest, ErrorCarriesTheNameAsItsItem)
{
    try {
        owner.items.add(MapItem("b", "other"));
        FAIL();
    } catch (const Error& error) {
        // The error holds one problem: its item name is container plus call, and its message is
        // the bare clash text.
        ASSERT_EQ(error.problems().size(), 1u);
        EXPECT_EQ(error.problems()[0].item_name, "Test::Items::add(b)");
        EXPECT_EQ(error.problems()[0].message, "value with the given name already exists");
    }
}

TEST_F(TypeAccessMapTest, RenameToAFreeNameRekeysInPlaceAndTellsTheParent)
{
    const auto item = owner.items.access("a");
    // The key moves in place: c takes a's first slot, so the order becomes c, b.
    item->setName("c");
    EXPECT_FALSE(owner.items.get("a"));
    EXPECT_EQ(owner.items.get("c"), item);
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"c", "b"}));
    // Events come as renamed with the old name, then changed with the attribute name.
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].code, utility::map_item_renamed);
    EXPECT_EQ(owner.events[0].info, "a");
    EXPECT_EQ(owner.events[1].code, utility::map_item_changed);
    EXPECT_EQ(owner.events[1].info, "name");
}

TEST_F(TypeAccessMapTest, RenameToATakenNameIsRefused)
{
    // elsewhere is reserved only by the parent, yet renaming to it is refused like a stored name.
    owner.reserved = {"elsewhere"};
    const std::string message = "Renaming not possible. Value with the given name already exists";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"b", "Test::Items::modelChanged(b): " + message},
        {"elsewhere", "Test::Items::modelChanged(elsewhere): " + message},
    };
    const auto item = owner.items.access("a");
    for (const auto& c : cases) {
        // Each refused rename leaves the name, the key and the other entry as they were.
        EXPECT_EQ(errorText([&] { item->setName(c.first); }), c.second);
        EXPECT_EQ(item->getName(), "a");
        EXPECT_EQ(owner.items.get("a"), item);
        EXPECT_EQ(owner.items.get("b")->getName(), "b");
    }
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessMapTest, SettingTheCurrentNameIsANoOp)
{
    // Setting the current name fires nothing and keeps the key.
    owner.items.access("a")->setName("a");
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TypeAccessMapTest, RenameRefusedByTheParentKeepsTheOldKey)
{
    // The parent throws on renamed; the map has to keep a under its old key.
    owner.refuse = true;
    owner.refused_code = utility::map_item_renamed;
    const auto item = owner.items.access("a");
    EXPECT_THROW(item->setName("c"), Error);
    EXPECT_EQ(item->getName(), "a");
    EXPECT_EQ(owner.items.get("a"), item);
    EXPECT_FALSE(owner.items.contains("c"));
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TypeAccessMapTest, RenameRefusedByAModelWatcherOfTheItemKeepsTheOldKey)
{
    const auto item = owner.items.access("a");
    // Attached to the item's model subject rather than its map subject, this recorder throws on
    // item_renamed.
    ddl_test::Recorder<MapItem, datamodel::ModelEventCode> watcher;
    watcher.refuse = true;
    watcher.refused_code = datamodel::item_renamed;
    item->modelSubject().attachObserver(&watcher);
    EXPECT_THROW(item->setName("c"), Error);
    // Detached before the recorder leaves scope.
    item->modelSubject().detachObserver(&watcher);

    EXPECT_EQ(item->getName(), "a");
    EXPECT_EQ(owner.items.get("a"), item);
    EXPECT_FALSE(owner.items.contains("c"));
    EXPECT_EQ(keysOf(owner.items), (std::vector<std::string>{"a", "b"}));
    // The name is free again, and the item can take it later.
    owner.items.add(MapItem("c"));
    owner.items.remove("c");
    item->setName("c");
    // The rename now succeeds and rekeys the item under c.
    EXPECT_EQ(owner.items.get("c"), item);
}

TEST_F(TypeAccessMapTest, AttributeEventsArePassedOnUnchanged)
{
    // A value change reaches the parent as changed, with info value.
    owner.items.access("b")->setValue("new");
    expectSingleEvent(owner.events, utility::map_item_changed, "value");
    // Sub-item codes pass on as they are too.
    owner.items.access("b")->mapSubject().notify(utility::map_subitem_inserted, *owner.items.access("b"), "x");
    // Sent straight through the item's map subject, with subject and info, it arrives as the
    // second event.
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[1].code, utility::map_subitem_inserted);
}

TEST_F(TypeAccessMapTest, RemoveTakesTheItemOutAndTellsTheParent)
{
    const auto item = owner.items.access("a");
    // remove erases the entry, reports removed with the object as subject and stops watching it.
    owner.items.remove("a");
    EXPECT_FALSE(owner.items.contains("a"));
    EXPECT_EQ(keysOf(owner.items), std::vector<std::string>{"b"});
    expectSingleEvent(owner.events, utility::map_item_removed, "a", item.get());
    // No longer watched: renaming to a stored name is no clash.
    item->setName("b");
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(TypeAccessMapTest, RemovingAMissingNameThrows)
{
    // The error names the call and the missing key; size and events stay unchanged.
    EXPECT_EQ(errorText([&] { owner.items.remove("x"); }),
              "Test::Items::remove(x): value with the given name does not exist");
    EXPECT_EQ(owner.items.getSize(), 2u);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessMapTest, RemoveWithTheKeyOfTheEntryItself)
{
    // The key reference lives inside the very entry being erased, and remove has to cope with
    // that.
    const std::string& key = owner.items.begin()->first;
    owner.items.remove(key);
    EXPECT_EQ(keysOf(owner.items), std::vector<std::string>{"b"});
}

TEST_F(TypeAccessMapTest, ParentExceptionOnAddLeavesTheItemStored)
{
    owner.refuse = true;
    owner.refused_code = utility::map_item_added;
    // The parent throws on added, but the item stays stored even though add threw.
    EXPECT_THROW(owner.items.add(MapItem("c")), Error);
    EXPECT_TRUE(owner.items.contains("c"));
}

TEST_F(TypeAccessMapTest, ClearStopsWatchingAndTellsNobody)
{
    const auto item = owner.items.access("a");
    // clear fires nothing, and the cleared item's later rename neither fails nor reaches the
    // parent.
    owner.items.clear();
    EXPECT_EQ(owner.items.getSize(), 0u);
    EXPECT_TRUE(owner.events.empty());
    item->setName("b");
    EXPECT_EQ(item->getName(), "b");
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessMapTest, ContainsAndEquality)
{
    // contains on an item compares name and value: the same name with another value, or the same
    // value under another name, is not found.
    EXPECT_TRUE(owner.items.contains(MapItem("a", "1")));
    EXPECT_FALSE(owner.items.contains(MapItem("a", "other")));
    EXPECT_FALSE(owner.items.contains(MapItem("x", "1")));

    MapOwner reversed;
    reversed.items.add(MapItem("b", "2"));
    reversed.items.add(MapItem("a", "1"));
    // Map equality ignores order, unlike the list: b, a equals a, b.
    EXPECT_TRUE(owner.items == reversed.items);
    // contains on a map means every entry of the argument is found, so a superset contains a
    // subset without being equal to it.
    EXPECT_TRUE(owner.items.contains(reversed.items));
    reversed.items.add(MapItem("c"));
    EXPECT_FALSE(owner.items == reversed.items);
    EXPECT_FALSE(reversed.items == owner.items);
    EXPECT_TRUE(reversed.items.contains(owner.items));

    MapOwner empty1;
    MapOwner empty2;
    // Two empty maps are equal, and every map contains an empty one.
    EXPECT_TRUE(empty1.items == empty2.items);
    EXPECT_TRUE(owner.items.contains(empty1.items));
}

TEST_F(TypeAccessMapTest, TheEmptyNameIsANameLikeAnyOther)
{
    owner.items.add(MapItem("", "x"));
    EXPECT_TRUE(owner.items.contains(""));
    // A second item under the empty name with another value clashes.
    EXPECT_THROW(owner.items.add(MapItem("", "y")), Error);
}

TEST_F(TypeAccessMapTest, CopyIsDeepHasNoParentAndKeepsTheContainerName)
{
    // The copy has new objects, no parent and the same container name.
    Map copy(owner.items);
    EXPECT_TRUE(copy == owner.items);
    EXPECT_EQ(keysOf(copy), (std::vector<std::string>{"a", "b"}));
    const auto copied = copy.access("a");
    EXPECT_NE(copied, owner.items.access("a"));

    copied->setName("c");  // watched by the copy only
    EXPECT_TRUE(copy.contains("c"));
    EXPECT_TRUE(owner.items.contains("a"));
    EXPECT_EQ(owner.items.get("a")->getName(), "a");
    EXPECT_TRUE(owner.events.empty());

    // Without a parent only the map's own names count, and errors still carry its name.
    owner.reserved = {"reserved"};
    // The owner's reserved name is no clash for the parentless copy.
    copy.add(MapItem("reserved"));
    EXPECT_EQ(errorText([&] { copy.add(MapItem("b", "other")); }),
              "Test::Items::add(b): value with the given name already exists");
}

TEST_F(TypeAccessMapTest, CopyAssignmentReplacesTheContentAndReleasesTheOldItems)
{
    MapOwner other;
    other.items.add(MapItem("x"));
    const auto old_item = other.items.access("x");
    other.events.clear();
    // Copy assignment brings in copies of a and b, stops watching x and leaves the map without a
    // parent.
    other.items = owner.items;
    EXPECT_EQ(keysOf(other.items), (std::vector<std::string>{"a", "b"}));
    old_item->setName("a");  // no longer watched by anybody
    EXPECT_EQ(old_item->getName(), "a");
    // The assigned map has no parent until its owner sets it again.
    other.items.add(MapItem("y"));
    // y was added while there was no parent, so other heard nothing; after setParent, z is
    // reported.
    EXPECT_TRUE(other.events.empty());
    other.items.setParent(&other);
    other.items.add(MapItem("z"));
    EXPECT_EQ(other.events.size(), 1u);
}

TEST_F(TypeAccessMapTest, CopyToGivesTheCopyItsNewOwner)
{
    MapOwner other;
    owner.items.copyTo(other.items, &other);
    other.items.access("a")->setValue("v");
    EXPECT_EQ(other.events.size(), 1u);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessMapTest, MoveTakesTheVeryItemsOverAndLeavesTheSourceEmpty)
{
    const auto item = owner.items.access("a");
    // Move construction takes over the same objects and keeps watching them, but the new map has
    // no parent.
    Map moved(std::move(owner.items));
    EXPECT_EQ(moved.get("a"), item);
    EXPECT_EQ(keysOf(moved), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(owner.items.getSize(), 0u);

    item->setName("c");  // followed by the new map, which has no parent
    EXPECT_EQ(moved.get("c"), item);
    EXPECT_TRUE(owner.events.empty());

    // The source keeps its parent.
    owner.items.add(MapItem("fresh"));
    // fresh reached the owner, so the emptied source still reports to its parent.
    EXPECT_EQ(owner.events.size(), 1u);

    MapOwner target;
    target.items.add(MapItem("old"));
    // Move assignment drops old and takes c and b in their order.
    target.items = std::move(moved);
    EXPECT_EQ(keysOf(target.items), (std::vector<std::string>{"c", "b"}));
    item->setName("b2");
    EXPECT_EQ(target.items.get("b2"), item);
    // The one event is the add of old; the rename to b2 rekeyed the entry but reached no parent.
    EXPECT_TRUE(target.events.size() == 1u);  // only the first add; no parent after the move
}

TEST_F(TypeAccessMapTest, SwappingThroughMovesLeavesBothWithoutParent)
{
    MapOwner other;
    other.items.add(MapItem("x"));
    other.events.clear();
    // Three moves exchange the contents. Each move-assigned map ends up without a parent, so the
    // changes to x and a reach neither owner.
    Map temp(std::move(owner.items));
    owner.items = std::move(other.items);
    other.items = std::move(temp);
    EXPECT_EQ(keysOf(owner.items), std::vector<std::string>{"x"});
    EXPECT_EQ(keysOf(other.items), (std::vector<std::string>{"a", "b"}));
    owner.items.access("x")->setValue("v");
    other.items.access("a")->setValue("v");
    EXPECT_TRUE(owner.events.empty());
    EXPECT_TRUE(other.events.empty());
}

} // namespace

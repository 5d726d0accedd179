/*
 * Tests the name-indexed list container for elements. ListOwner holds the list as items, keeps the
 * name index that the list fills for its parent, and records every event the list forwards in
 * events, optionally throwing on one code. The tests follow the list through adding, inserting,
 * renaming via the item's own setName, removing, clearing, copying and moving. After each change,
 * expectIndexMatches checks that the parent's index still agrees with the list. A list without a
 * parent enforces the same name rules by scanning its items, and errors name the container
 * Test::Elements.
 */
#include <ddl/dd/dd_error.h>
#include <ddl/dd/utility/type_access_list.h>

#include "container_test_items.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using ddl_test::errorText;
using ddl_test::expectSingleEvent;
using ddl_test::ListItem;
using ddl_test::ListOwner;
using List = ListOwner::List;

// Collects the names in list order through the const iterators, which is how the tests compare
// order.
std::vector<std::string> namesOf(const List& list)
{
    std::vector<std::string> names;
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        names.push_back((*it)->getName());
    }
    return names;
}

/// The owner's index maps exactly the listed items, each under its name.
void expectIndexMatches(const ListOwner& owner)
{
    // Equal sizes plus every item found under its own name mean there is no stale or missing key.
    const auto& index = owner.getNamedContainer();
    EXPECT_EQ(index.size(), owner.items.getSize());
    for (auto it = owner.items.cbegin(); it != owner.items.cend(); ++it) {
        auto found = index.find((*it)->getName());
        ASSERT_NE(found, index.end()) << (*it)->getName();
        // The index must point to the very stored object, not to an equal copy.
        EXPECT_EQ(found->second, *it);
    }
}

class TypeAccessListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.items.add(ListItem("a", "tInt8"));
        owner.items.add(ListItem("b", "tInt16"));
        owner.items.add(ListItem("c", "tInt32"));
        // Drops the three setup events so each test sees only its own.
        owner.events.clear();
    }
    ListOwner owner;
};

TEST_F(TypeAccessListTest, KeepsTheOrderOfAddingAndIndexesEveryItem)
{
    // A name that would sort first still goes to the end, because order is that of adding.
    owner.items.add(ListItem("0"));
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "b", "c", "0"}));
    expectIndexMatches(owner);
    expectSingleEvent(owner.events, utility::list_item_added, "0");
}

TEST_F(TypeAccessListTest, AddingAnEqualItemChangesNothingByCopyAndByMove)
{
    // Equality covers name and type. An equal item, by copy or by move, is dropped silently: the
    // stored object stays and no event fires.
    const auto before = owner.items.get("b");
    const ListItem equal("b", "tInt16");
    owner.items.add(equal);
    owner.items.add(ListItem("b", "tInt16"));
    EXPECT_EQ(owner.items.get("b"), before);
    EXPECT_EQ(owner.items.getSize(), 3u);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, AddingADifferentItemUnderATakenNameThrows)
{
    // The error text names the container and the operation, followed by the clash.
    EXPECT_EQ(errorText([&] { owner.items.add(ListItem("b", "other")); }),
              "Test::Elements::add(b): value with the given name already exists");
    ListItem moved("c", "other");
    // A failed add by move must leave the argument untouched, as the next line checks.
    EXPECT_THROW(owner.items.add(std::move(moved)), Error);
    EXPECT_EQ(moved.getType(), "other");  // not moved from
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "b", "c"}));
    expectIndexMatches(owner);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, RenameToAFreeNameKeepsThePlaceAndRekeysTheIndex)
{
    // Renaming goes through the item itself. The list, attached as its observer, keeps the item's
    // place and rekeys the index.
    const auto item = owner.items.access("b");
    item->setName("x");
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "x", "c"}));
    EXPECT_EQ(owner.items.get("x"), item);
    EXPECT_FALSE(owner.items.get("b"));
    expectIndexMatches(owner);
    // Two events in this order: renamed carrying the old name, then changed carrying the attribute
    // name.
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].code, utility::list_item_renamed);
    EXPECT_EQ(owner.events[0].info, "b");
    EXPECT_EQ(owner.events[1].code, utility::list_item_changed);
    EXPECT_EQ(owner.events[1].info, "name");
}

TEST_F(TypeAccessListTest, RenameToATakenNameIsRefusedWithAndWithoutParent)
{
    // A copy has no parent and so no index, yet the clash is still found and the name stays
    // unchanged.
    List detached(owner.items);  // a copy has no parent
    for (List* list : {&owner.items, &detached}) {
        const auto item = list->access("a");
        EXPECT_EQ(errorText([&] { item->setName("c"); }),
                  "Test::Elements::modelChanged(c): Renaming not possible. Value with the given name already exists");
        EXPECT_EQ(item->getName(), "a");
        EXPECT_EQ(list->get("a"), item);
        // The taken name still belongs to exactly one item.
        EXPECT_EQ(list->count("c"), 1u);
    }
    expectIndexMatches(owner);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, SettingTheCurrentNameIsANoOp)
{
    List detached(owner.items);
    // Setting the current name fires nothing, with or without a parent.
    owner.items.access("a")->setName("a");
    detached.access("a")->setName("a");
    EXPECT_TRUE(owner.events.empty());
    expectIndexMatches(owner);
}

TEST_F(TypeAccessListTest, RenameRefusedByTheParentPutsTheIndexBack)
{
    // The owner throws when it receives the renamed event; name and index must end up back at a.
    owner.refuse = true;
    owner.refused_code = utility::list_item_renamed;
    const auto item = owner.items.access("a");
    EXPECT_THROW(item->setName("z"), Error);
    EXPECT_EQ(item->getName(), "a");
    EXPECT_EQ(owner.items.get("a"), item);
    EXPECT_FALSE(owner.items.contains("z"));
    expectIndexMatches(owner);
}

/// A second watcher of the element that refuses renames after the list has
/// accepted them.
TEST_F(TypeAccessListTest, RenameRefusedByALaterWatcherPutsTheIndexBack)
{
    const auto item = owner.items.access("a");
    // This recorder throws after the list has already rekeyed, yet the index still ends back under
    // a.
    ddl_test::Recorder<ListItem, utility::TypeAccessListEventCode> refusing;
    refusing.refuse = true;
    refusing.refused_code = utility::list_item_renamed;
    // The cast picks the item's list-event subject to attach to.
    static_cast<ListItem::ListSubject&>(*item).attachObserver(&refusing);
    EXPECT_THROW(item->setName("z"), Error);
    // Detached before the recorder leaves scope, so the item is not left watched by a destroyed
    // object.
    static_cast<ListItem::ListSubject&>(*item).detachObserver(&refusing);
    EXPECT_EQ(item->getName(), "a");
    EXPECT_EQ(owner.items.get("a"), item);
    EXPECT_FALSE(owner.items.contains("z"));
    expectIndexMatches(owner);
}

TEST_F(TypeAccessListTest, ListWithoutParentFindsByScanning)
{
    // Built with a null parent and a container name; lookups, counts and renames work by scanning
    // the items.
    List detached(nullptr, "Loose");
    detached.add(ListItem("one"));
    detached.add(ListItem("two"));
    EXPECT_TRUE(detached.contains("two"));
    EXPECT_EQ(detached.get("two")->getName(), "two");
    EXPECT_FALSE(detached.get("three"));
    EXPECT_EQ(detached.count("one"), 1u);
    detached.access("one")->setName("three");
    EXPECT_EQ(namesOf(detached), (std::vector<std::string>{"three", "two"}));
    // Only a parent holds an index, so asking for it here throws.
    EXPECT_THROW(detached.getNameIndex(), Error);
}

TEST_F(TypeAccessListTest, InsertPlacesTheCopyAtTheIndex)
{
    const ListItem item("x", "tUInt8");
    // Insert stores a copy before position 1 and reports inserted, with the new object as subject.
    owner.items.insert(1, item);
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "x", "b", "c"}));
    EXPECT_NE(owner.items.get("x").get(), &item);
    expectIndexMatches(owner);
    expectSingleEvent(owner.events, utility::list_item_inserted, "x", owner.items.get("x").get());

    owner.items.insert(0, ListItem("first"));
    EXPECT_EQ(namesOf(owner.items).front(), "first");
}

TEST_F(TypeAccessListTest, InsertAtTheEndAppendsWithEventZero)
{
    // Inserting at the size, 3, is appending and reports added, not inserted.
    owner.items.insert(3, ListItem("x"));
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "b", "c", "x"}));
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].code, utility::list_item_added);
}

TEST_F(TypeAccessListTest, InsertFailuresChangeNothing)
{
    struct Case {
        size_t pos;
        ListItem item;
        std::string text;
    };
    // Positions above the size, 4 or the wrapped size_t(-1), are invalid. A clash is reported
    // under add, whatever the position. An equal item changes nothing.
    const Case cases[] = {
        {4, ListItem("x"), "Test::Elements::insert(x): given pos_idx is invalid"},
        {size_t(-1), ListItem("x"), "Test::Elements::insert(x): given pos_idx is invalid"},
        {0, ListItem("c", "other"), "Test::Elements::add(c): value with the given name already exists"},
        {3, ListItem("c", "other"), "Test::Elements::add(c): value with the given name already exists"},
        {0, ListItem("c", "tInt32"), "no error"},  // equal item: nothing happens
    };
    for (const Case& c : cases) {
        // errorText yields the thrown text, or no error when the call returns.
        EXPECT_EQ(errorText([&] { owner.items.insert(c.pos, c.item); }), c.text) << c.pos;
    }
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "b", "c"}));
    expectIndexMatches(owner);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, RemoveClosesTheGapAndTellsTheParent)
{
    const auto item = owner.items.access("b");
    // Removal shifts c up one place and tells the parent, with the removed object as subject.
    owner.items.remove("b");
    EXPECT_EQ(namesOf(owner.items), (std::vector<std::string>{"a", "c"}));
    expectIndexMatches(owner);
    expectSingleEvent(owner.events, utility::list_item_removed, "b", item.get());
    // No longer watched: renaming it to a listed name is no clash.
    item->setName("a");
    // Still one event: the removed item's rename reached no one.
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(TypeAccessListTest, RemovingAMissingNameThrows)
{
    EXPECT_EQ(errorText([&] { owner.items.remove("x"); }),
              "Test::Elements::remove(x): value with the given name does not exist");
    EXPECT_EQ(owner.items.getSize(), 3u);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, AccessGivesTheStoredItemForChanges)
{
    // access hands out the stored object itself, so setType on it changes the list and reports
    // changed with info type.
    owner.items.access("c")->setType("tFloat64");
    EXPECT_EQ(owner.items.get("c")->getType(), "tFloat64");
    expectSingleEvent(owner.events, utility::list_item_changed, "type");
    // A missing name gives an empty pointer, not an error.
    EXPECT_FALSE(owner.items.access("nothing"));
}

TEST_F(TypeAccessListTest, ClearEmptiesTheIndexAndTellsNobody)
{
    const auto item = owner.items.access("a");
    // clear drops the items without events and stops watching them, so the later rename passes
    // unseen.
    owner.items.clear();
    EXPECT_EQ(owner.items.getSize(), 0u);
    EXPECT_TRUE(owner.getNamedContainer().empty());
    item->setName("b");
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, CopiedOwnerHasItsOwnItemsAndIndex)
{
    // The copy builds new items and its own index. Renaming in the copy leaves the original's
    // items, index and events alone.
    ListOwner copy(owner);
    expectIndexMatches(copy);
    EXPECT_NE(copy.items.get("a"), owner.items.get("a"));
    copy.items.access("a")->setName("renamed");
    EXPECT_TRUE(copy.items.contains("renamed"));
    EXPECT_TRUE(owner.items.contains("a"));
    EXPECT_FALSE(owner.items.contains("renamed"));
    expectIndexMatches(copy);
    expectIndexMatches(owner);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, CopyAssignmentLeavesNoParentUntilSetParent)
{
    ListOwner other;
    other.items.add(ListItem("old"));
    // Assignment replaces old with copies of a, b and c and leaves the target without a parent, so
    // the owner's index stays empty until setParent refills it.
    other.items = owner.items;
    EXPECT_TRUE(other.getNamedContainer().empty());  // cleared, not yet refilled
    EXPECT_EQ(namesOf(other.items), (std::vector<std::string>{"a", "b", "c"}));
    other.items.setParent(&other);
    expectIndexMatches(other);
    EXPECT_TRUE(other.items.contains("b"));
}

TEST_F(TypeAccessListTest, CopyToGivesTheCopyItsNewOwner)
{
    ListOwner other;
    // copyTo sets the target's parent, so changes to the copied items reach only the new owner.
    owner.items.copyTo(other.items, &other);
    expectIndexMatches(other);
    other.items.access("a")->setType("x");
    EXPECT_EQ(other.events.size(), 1u);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(TypeAccessListTest, MovingLeavesTheSourceEmptyWithAnEmptyIndex)
{
    const auto item = owner.items.access("a");
    // Moving keeps the very objects; the source is left with no items and an emptied index.
    List moved(std::move(owner.items));
    EXPECT_EQ(moved.get("a"), item);
    EXPECT_EQ(owner.items.getSize(), 0u);
    expectIndexMatches(owner);
    item->setName("z");  // followed by the new list, which has no parent
    EXPECT_EQ(moved.get("z"), item);
    EXPECT_TRUE(owner.events.empty());

    ListOwner target;
    target.items.add(ListItem("old"));
    // Move assignment drops old and keeps the moved order; setParent then fills the target's
    // index.
    target.items = std::move(moved);
    target.items.setParent(&target);
    expectIndexMatches(target);
    EXPECT_EQ(namesOf(target.items), (std::vector<std::string>{"z", "b", "c"}));
}

TEST_F(TypeAccessListTest, EqualityIsPairwiseInOrder)
{
    // These container names differ from the owner's, and equality ignores them, as the two empty
    // lists at the end show.
    List same(nullptr, "Other");
    for (const char* name : {"a", "b", "c"}) {
        same.add(ListItem(name));
    }
    List reordered(nullptr, "Other");
    for (const char* name : {"b", "a", "c"}) {
        reordered.add(ListItem(name));
    }
    List prefix(nullptr, "Other");
    prefix.add(ListItem("a"));
    List types(owner.items);
    EXPECT_TRUE(owner.items == types);
    for (auto& item : same) {
        // The items were built without a type; copying each type over makes same equal to the
        // owner's list item by item.
        item->setType(owner.items.get(item->getName())->getType());
    }
    EXPECT_TRUE(owner.items == same);
    // The same items in another order are unequal, and a shorter list never equals a longer one.
    EXPECT_FALSE(owner.items == reordered);
    EXPECT_FALSE(prefix == same);
    EXPECT_TRUE(List(nullptr, "x") == List(nullptr, "y"));
}

} // namespace

/*
 * Tests the observer utility that items use to announce changes, the rename protocol built on it,
 * and the tables that translate event codes between owners. A fixture wires two LoggingObservers
 * to one MapItem viewed as its model subject. It checks the order of the log entries to show call
 * order, duplicate handling, changes to the observer list during a pass, exceptions, and what
 * copies and assignments keep. The rename tests watch both the map subject and the model subject
 * of an item and let one observer refuse, to check how the name is restored. The translation tests
 * compare each code against expected numbers.
 */
#include <ddl/dd/dd_error.h>
#include <ddl/dd/utility/event_translation.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/rename_item.h>

#include "container_test_items.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using ddl_test::MapItem;
using ModelSubject = utility::ModelSubjectUtility<MapItem, datamodel::ModelEventCode>;
using ModelObserver = utility::ModelObserverUtility<MapItem, datamodel::ModelEventCode>;

/// Writes its label into a shared log and runs an optional action when called.
class LoggingObserver : public ModelObserver {
public:
    // The log is held by reference and must outlive the observer; in the fixture, log is declared
    // before a and b, so it is constructed first and destroyed last.
    LoggingObserver(std::vector<std::string>& log, std::string label) : m_log(log), m_label(std::move(label)) {}
    void modelChanged(datamodel::ModelEventCode, MapItem&, const std::string& info) override
    {
        // The entry is written before the action runs, so a throwing action still leaves its own
        // label in the log.
        m_log.push_back(m_label + ":" + info);
        if (action) {
            action();
        }
    }
    // Empty by default; tests set it to attach, detach or throw from inside a notification.
    std::function<void()> action;

private:
    std::vector<std::string>& m_log;
    std::string m_label;
};

class ModelSubjectTest : public ::testing::Test {
protected:
    void notify(const std::string& info) { subject().notify(datamodel::item_changed, item, info); }
    // MapItem converts to its model subject base, so these calls reach the subject that item
    // itself owns.
    ModelSubject& subject() { return item; }

    MapItem item{"item"};
    std::vector<std::string> log;
    LoggingObserver a{log, "A"};
    LoggingObserver b{log, "B"};
};

TEST_F(ModelSubjectTest, CallsInAttachmentOrderAndOncePerObserver)
{
    subject().attachObserver(&a);
    subject().attachObserver(&b);
    // Attaching a again is ignored, so a is called once per pass and keeps its first position.
    subject().attachObserver(&a);
    notify("1");
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1"}));

    // Detaching and re-attaching moves a to the end of the list, so the second pass calls B before
    // A.
    subject().detachObserver(&a);
    subject().attachObserver(&a);
    notify("2");
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1", "B:2", "A:2"}));
}

TEST_F(ModelSubjectTest, DetachingOnceRemovesADoubleAttachAndUnknownObserversAreIgnored)
{
    subject().attachObserver(&a);
    subject().attachObserver(&a);
    // Detaching b, which was never attached, and attaching nullptr change nothing.
    subject().detachObserver(&b);
    subject().attachObserver(nullptr);
    notify("1");
    // A single detach is enough because the second attach of a was never recorded; the second pass
    // therefore logs nothing.
    subject().detachObserver(&a);
    notify("2");
    EXPECT_EQ(log, (std::vector<std::string>{"A:1"}));
}

TEST_F(ModelSubjectTest, ObserverAttachedDuringAPassIsCalledFromTheNextPass)
{
    // B is attached while A runs: pass 1 calls only A, and pass 2 calls A and then B.
    a.action = [this] { subject().attachObserver(&b); };
    subject().attachObserver(&a);
    notify("1");
    notify("2");
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:2", "B:2"}));
}

TEST_F(ModelSubjectTest, ObserverDetachedDuringAPassIsStillCalledInThatPass)
{
    // A detaches itself and B; B comes later in the pass and is still called.
    a.action = [this] {
        subject().detachObserver(&a);
        subject().detachObserver(&b);
    };
    subject().attachObserver(&a);
    subject().attachObserver(&b);
    notify("1");
    notify("2");
    // Pass 2 finds no observers left, so only the two entries of pass 1 remain.
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1"}));
}

TEST_F(ModelSubjectTest, ThrowingObserverStopsThePassAndReachesTheCaller)
{
    // The Error leaves notify uncaught, so B, attached after A, is never called.
    a.action = [] { throw Error("Observer", {"x"}, "refused"); };
    subject().attachObserver(&a);
    subject().attachObserver(&b);
    EXPECT_THROW(notify("1"), Error);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1"}));
}

TEST_F(ModelSubjectTest, CopiesAndMovesStartWithoutObserversAndAssignmentKeepsTheTargets)
{
    subject().attachObserver(&a);
    // Neither the copy nor the moved item takes over A, so notifying them logs nothing.
    MapItem copy(item);
    static_cast<ModelSubject&>(copy).notify(datamodel::item_changed, copy, "copy");
    MapItem moved(std::move(copy));
    static_cast<ModelSubject&>(moved).notify(datamodel::item_changed, moved, "moved");
    EXPECT_TRUE(log.empty());

    MapItem target("target");
    static_cast<ModelSubject&>(target).attachObserver(&b);
    // Assigning item to target keeps target's own observer B and does not add A; item itself still
    // notifies A.
    target = item;
    static_cast<ModelSubject&>(target).notify(datamodel::item_changed, target, "target");
    notify("source");
    EXPECT_EQ(log, (std::vector<std::string>{"B:target", "A:source"}));
}

// The rename protocol as the items use it.

TEST(RenameItemTest, CompletedRenameAnnouncesOnBothSubjectsInOrderThenName)
{
    MapItem item("old");
    std::vector<std::string> log;
    LoggingObserver model_watcher(log, "model");
    ddl_test::Recorder<MapItem, utility::TypeAccessMapEventCode> map_watcher;
    item.modelSubject().attachObserver(&model_watcher);
    item.mapSubject().attachObserver(&map_watcher);

    // This one setName call produces all the events checked below.
    item.setName("new");

    EXPECT_EQ(item.getName(), "new");
    // The map subject sees the rename with the old name as info, then a change with info name; the
    // model watcher logs the same two infos in the same order.
    ASSERT_EQ(map_watcher.events.size(), 2u);
    EXPECT_EQ(map_watcher.events[0].code, utility::map_item_renamed);
    EXPECT_EQ(map_watcher.events[0].info, "old");
    EXPECT_EQ(map_watcher.events[0].subject_name, "new");  // the item carries the new name already
    EXPECT_EQ(map_watcher.events[1].code, utility::map_item_changed);
    EXPECT_EQ(map_watcher.events[1].info, "name");
    EXPECT_EQ(log, (std::vector<std::string>{"model:old", "model:name"}));
}

TEST(RenameItemTest, SettingTheCurrentNameAnnouncesNothing)
{
    MapItem item("same");
    ddl_test::Recorder<MapItem, utility::TypeAccessMapEventCode> map_watcher;
    item.mapSubject().attachObserver(&map_watcher);
    std::string name = "same";
    // renameItem reports false for an unchanged name, and setName with the current name sends no
    // event either.
    EXPECT_FALSE((utility::renameItem<utility::TypeAccessMapEventCode>(item, name, "same")));
    item.setName("same");
    EXPECT_TRUE(map_watcher.events.empty());
}

/// Remembers the renames it accepted and the ones taken back.
class RevertRecorder : public utility::ModelObserverUtility<MapItem, utility::TypeAccessMapEventCode> {
public:
    // Only rename events are recorded, with the info carrying the name the item had before.
    void modelChanged(utility::TypeAccessMapEventCode code, MapItem&, const std::string& info) override
    {
        if (code == utility::map_item_renamed) {
            accepted.push_back(info);
        }
    }
    // Called when a rename this observer accepted is undone; the item already carries the restored
    // name, so the entry reads refused->current.
    void modelRenameReverted(MapItem& item, const std::string& refused_name) override
    {
        reverted.push_back(refused_name + "->" + item.getName());
    }
    std::vector<std::string> accepted;
    std::vector<std::string> reverted;
};

TEST(RenameItemTest, RefusalOnTheFirstSubjectRestoresTheNameAndAnnouncesNoMore)
{
    MapItem item("old");
    ddl_test::Recorder<MapItem, utility::TypeAccessMapEventCode> refusing;
    // This recorder refuses the map rename event, which makes setName throw.
    refusing.refuse = true;
    refusing.refused_code = utility::map_item_renamed;
    ddl_test::Recorder<MapItem, datamodel::ModelEventCode> model_watcher;
    item.mapSubject().attachObserver(&refusing);
    item.modelSubject().attachObserver(&model_watcher);

    EXPECT_THROW(item.setName("new"), Error);
    EXPECT_EQ(item.getName(), "old");
    // The model subject is never reached because the map subject is asked first and refuses.
    EXPECT_TRUE(model_watcher.events.empty());
    EXPECT_EQ(refusing.events.size(), 1u);  // no "name" announcement
}

TEST(RenameItemTest, RefusalOnALaterSubjectRevertsTheSubjectsThatAccepted)
{
    MapItem item("old");
    RevertRecorder container;
    ddl_test::Recorder<MapItem, datamodel::ModelEventCode> refusing;
    refusing.refuse = true;
    refusing.refused_code = datamodel::item_renamed;
    item.mapSubject().attachObserver(&container);
    // The map observer accepts first and the model observer then refuses, so the accepted map
    // rename has to be taken back.
    item.modelSubject().attachObserver(&refusing);

    EXPECT_THROW(item.setName("new"), Error);
    EXPECT_EQ(item.getName(), "old");
    EXPECT_EQ(container.accepted, std::vector<std::string>{"old"});
    // The revert reports the refused name new while the item is already back at old.
    EXPECT_EQ(container.reverted, std::vector<std::string>{"new->old"});
}

// The translation tables of the owners.

TEST(EventTranslationTest, DefinitionTranslatesItsItemEvents)
{
    using M = utility::TypeAccessMapEventCode;
    // Pairs of input and expected code: 0 and 2 swap, 1 and 3 to 9 pass unchanged, and 10 and 200
    // both give 0, the same result as 2.
    const std::vector<std::pair<unsigned, unsigned>> cases = {
        {0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 0}, {200, 0}};
    for (const auto& c : cases) {
        // The streamed input number labels any failing case.
        EXPECT_EQ(static_cast<unsigned>(utility::toModelEventCode(static_cast<M>(c.first))), c.second) << c.first;
    }
}

TEST(EventTranslationTest, OwnersTranslateTheEventsOfTheirSubItems)
{
    using L = utility::TypeAccessListEventCode;
    using M = utility::TypeAccessMapEventCode;
    // code, model code and map code from a list; then from a map; then whether a header passes it
    struct Case {
        unsigned code;
        unsigned from_list_model, from_list_map;
        unsigned from_map_model, from_map_map;
        bool header_passes;
    };
    // For example, code 9 stays 9 when it comes from a list but becomes 0 and 2 when it comes from
    // a map. Codes 0 to 3 move up by four from either source and are the ones isItemEvent accepts
    // here. 42 shows an unlisted value falling to 0 and 2.
    const Case cases[] = {
        {0, 4, 4, 4, 4, true}, {1, 5, 5, 5, 5, true}, {2, 6, 6, 6, 6, true}, {3, 7, 7, 7, 7, true},
        {4, 0, 2, 0, 2, false}, {7, 0, 2, 0, 2, false}, {8, 0, 2, 0, 2, false}, {9, 9, 9, 0, 2, false},
        {42, 0, 2, 0, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<unsigned>(utility::toSubItemModelEventCode(static_cast<L>(c.code))), c.from_list_model) << c.code;
        EXPECT_EQ(static_cast<unsigned>(utility::toSubItemMapEventCode(static_cast<L>(c.code))), c.from_list_map) << c.code;
        EXPECT_EQ(static_cast<unsigned>(utility::toSubItemModelEventCode(static_cast<M>(c.code))), c.from_map_model) << c.code;
        EXPECT_EQ(static_cast<unsigned>(utility::toSubItemMapEventCode(static_cast<M>(c.code))), c.from_map_map) << c.code;
        EXPECT_EQ(utility::isItemEvent(static_cast<M>(c.code)), c.header_passes) << c.code;
    }
}

} // namespace

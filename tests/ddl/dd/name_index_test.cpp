/*
 * Tests NameIndex<int>, a name-keyed container of shared pointers, against std::map as a
 * reference. expectSame compares the two entry by entry. A long random run drives emplace, erase,
 * rekey and insert_or_assign through both containers, and two further tests cover copying, moving,
 * assignment, clear, at and the rules of rekey.
 */
#include <ddl/dd/utility/name_index.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using Index = ddl::dd::utility::NameIndex<int>;

/// The index holds exactly the entries of the reference, each found by name.
void expectSame(const Index& index, const std::map<std::string, std::shared_ptr<int>>& reference)
{
    // ASSERT stops only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    ASSERT_EQ(index.size(), reference.size());
    EXPECT_EQ(index.empty(), reference.empty());
    for (const auto& entry : reference) {
        const auto found = index.find(entry.first);
        ASSERT_NE(found, index.end()) << entry.first;
        EXPECT_EQ(found->first, entry.first);
        // Compares the shared pointers, so the index must hold the very same object, not just an
        // equal int.
        EXPECT_EQ(found->second, entry.second);
        EXPECT_EQ(index.count(entry.first), 1u);
    }
    size_t visited = 0;
    for (const auto& entry : index) {
        ++visited;
        EXPECT_EQ(reference.count(entry.first), 1u) << entry.first;
    }
    // Every visited name is in the reference and the count equals its size, so iteration yields no
    // duplicate and no extra entry.
    EXPECT_EQ(visited, reference.size());
}

// A long random sequence of every operation, checked against a standard map
// after each step; the names are few, so that the index grows beyond its
// scanning size, erases and re-keys inside crowded probe runs, and shrinks
// again.
TEST(NameIndexTest, FollowsAStandardMapThroughEveryOperation)
{
    // A fixed seed makes any failing step reproducible.
    std::mt19937 random(34);
    Index index;
    std::map<std::string, std::shared_ptr<int>> reference;
    // Only 90 names over 6000 steps, so names repeat often and operations keep meeting existing
    // entries.
    const auto name = [&] { return "n" + std::to_string(random() % 90); };
    for (int step = 0; step < 6000; ++step) {
        const std::string key = name();
        // Emplace takes two of the five cases; erase, rekey and insert_or_assign take one each.
        switch (random() % 5) {
        case 0:
        case 1: {
            auto item = std::make_shared<int>(step);
            const bool entered = index.emplace(key, item).second;
            EXPECT_EQ(entered, reference.emplace(key, item).second);
            break;
        }
        case 2:
            EXPECT_EQ(index.erase(key), reference.erase(key));
            break;
        case 3: {
            const std::string to = name();
            index.rekey(key, to);
            auto from = reference.find(key);
            // The reference moves an entry only when the source exists and the target is free; for
            // example, rekeying n5 to n5 changes nothing because the source itself holds the
            // target name.
            if (from != reference.end() && reference.count(to) == 0) {
                reference.emplace(to, from->second);
                reference.erase(from);
            }
            break;
        }
        default: {
            auto item = std::make_shared<int>(-step);
            index.insert_or_assign(key, item);
            reference[key] = item;
            break;
        }
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(index, reference)) << "after step " << step;
    }
}

TEST(NameIndexTest, CopiesAndMovesKeepEveryEntry)
{
    Index index;
    std::map<std::string, std::shared_ptr<int>> reference;
    for (int i = 0; i < 40; ++i) {
        auto item = std::make_shared<int>(i);
        index.emplace("e" + std::to_string(i), item);
        reference.emplace("e" + std::to_string(i), item);
    }
    Index copy(index);
    expectSame(copy, reference);
    Index moved(std::move(copy));
    expectSame(moved, reference);
    // A moved-from index is expected to be empty.
    EXPECT_TRUE(copy.empty());  // NOLINT: moved from on purpose
    Index assigned;
    assigned.emplace("other", std::make_shared<int>(0));
    // Assignment drops the earlier entry named other and takes all 40 entries of index.
    assigned = index;
    expectSame(assigned, reference);
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.find("e1"), index.end());
    // Clearing the source leaves the assigned copy intact, so the copy does not depend on the
    // source.
    expectSame(assigned, reference);
}

TEST(NameIndexTest, AtThrowsForAMissingNameAndRekeyLeavesATakenNameAlone)
{
    Index index;
    const auto a = std::make_shared<int>(1);
    const auto b = std::make_shared<int>(2);
    index.emplace("a", a);
    index.emplace("b", b);
    EXPECT_EQ(index.at("a"), a);
    EXPECT_THROW(index.at("c"), std::out_of_range);
    // Rekeying onto a name that is already taken leaves both entries where they were.
    index.rekey("a", "b");
    EXPECT_EQ(index.at("a"), a);
    EXPECT_EQ(index.at("b"), b);
    // Rekeying a missing name creates nothing under the target.
    index.rekey("missing", "c");
    EXPECT_EQ(index.count("c"), 0u);
    EXPECT_EQ(index.size(), 2u);
}

} // namespace

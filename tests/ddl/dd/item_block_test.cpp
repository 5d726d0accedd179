/*
 * Tests ItemBlock, which reserves room for a fixed number of objects in one allocation. emplace
 * builds an object in the next free slot and returns a shared_ptr that keeps the whole block
 * alive, or null when no room is left. make falls back to an allocation of its own when the block
 * is full or null. A construction that throws leaves its slot free, and the block's objects are
 * destroyed only when the last pointer into it goes.
 */
#include <ddl/dd/utility/item_block.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ddl::dd::utility::ItemBlock;

/// Records its destruction, and refuses to be built from "refused".
struct Recorded {
    // Throwing from the constructor lets a test see what a failed build does to the block's room.
    Recorded(std::string name_, std::vector<std::string>* destroyed_)
        : name(std::move(name_)), destroyed(destroyed_)
    {
        if (name == "refused") {
            throw std::runtime_error("refused");
        }
    }
    ~Recorded() { destroyed->push_back(name); }
    std::string name;
    std::vector<std::string>* destroyed;
};

TEST(ItemBlockTest, ObjectsShareTheBlockAndLiveUntilItsLastPointerGoes)
{
    std::vector<std::string> destroyed;
    std::shared_ptr<Recorded> a;
    std::shared_ptr<Recorded> b;
    {
        const auto block = ItemBlock<Recorded>::create(3);
        a = ItemBlock<Recorded>::emplace(block, "a", &destroyed);
        b = ItemBlock<Recorded>::emplace(block, "b", &destroyed);
        EXPECT_EQ(block->getFreeRoom(), 1u);
        // Next to each other in one allocation.
        EXPECT_EQ(reinterpret_cast<const char*>(b.get()) - reinterpret_cast<const char*>(a.get()),
                  static_cast<std::ptrdiff_t>(sizeof(Recorded)));
    }
    a.reset();
    EXPECT_TRUE(destroyed.empty());  // b still holds the block
    b.reset();
    // Both are destroyed together once the last pointer goes, "b" before "a".
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "a"}));
}

TEST(ItemBlockTest, AFullBlockOrNoneBuildsOnItsOwnAndAFailedBuildLeavesTheRoomFree)
{
    std::vector<std::string> destroyed;
    {
        const auto block = ItemBlock<Recorded>::create(1);
        EXPECT_THROW(ItemBlock<Recorded>::emplace(block, "refused", &destroyed), std::runtime_error);
        EXPECT_EQ(block->getFreeRoom(), 1u);
        const auto first = ItemBlock<Recorded>::make(block, "first", &destroyed);
        EXPECT_EQ(block->getFreeRoom(), 0u);
        EXPECT_EQ(ItemBlock<Recorded>::emplace(block, "none", &destroyed), nullptr);
        const auto own = ItemBlock<Recorded>::make(block, "own", &destroyed);
        const auto without = ItemBlock<Recorded>::make(nullptr, "without", &destroyed);
        ASSERT_TRUE(own && without);
        EXPECT_EQ(own->name, "own");
        EXPECT_EQ(without->name, "without");
    }
    // The three are first, own and without. The refused object was never finished, so its
    // destructor never ran.
    EXPECT_EQ(destroyed.size(), 3u);
}

} // namespace

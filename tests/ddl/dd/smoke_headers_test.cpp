/*
 * Checks that the umbrella header builds and that renaming an item through access() lets its
 * container find it under the new name, also after copying the owner.
 */
#include <ddl/dd/dd.h>

#include "container_test_items.h"

#include <gtest/gtest.h>

TEST(SmokeHeaders, Instantiate)
{
    ddl_test::MapOwner map_owner;
    map_owner.items.add(ddl_test::MapItem("a"));
    map_owner.items.access("a")->setName("b");
    EXPECT_TRUE(map_owner.items.contains("b"));
    ddl_test::ListOwner list_owner;
    list_owner.items.add(ddl_test::ListItem("x"));
    list_owner.items.access("x")->setName("y");
    EXPECT_TRUE(list_owner.items.contains("y"));
    ddl_test::ListOwner copy(list_owner);
    EXPECT_TRUE(copy.items.contains("y"));
}

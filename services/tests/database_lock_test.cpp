// The database lock as a type: SQL needs the lock of its own connection, and taking the lock again
// on the same thread fails at once instead of hanging.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/database.hpp"
#include "temp_folder.hpp"

using namespace kivora::services;

TEST(DatabaseLock, RefusesASecondLockOnOneThreadAndALockOfAnotherDatabase) {
    const test_support::TempFolder folder("kivora-db-lock");
    auto first = std::move(*Database::open(folder.path() / "first.db"));
    auto second = std::move(*Database::open(folder.path() / "second.db"));
    {
        const auto lock = first->lock();
        EXPECT_THROW((void)first->lock(), std::logic_error);
        EXPECT_THROW((void)second->prepare(lock, "SELECT 1"), std::logic_error);
        auto s = first->prepare(lock, "SELECT count(*) FROM users");
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.integer(0), 0);
    }
    const auto again = first->lock();  // released with the guard
    EXPECT_NO_THROW(first->exec(again, "SELECT 1"));
}

// The per-user row filter of the table store, over a real database: one user's rows are never
// visible to or changeable by another, whatever the filters ask for.
#include <gtest/gtest.h>

#include "account/table_store.hpp"
#include "account/user_store.hpp"
#include "temp_folder.hpp"

using namespace kivora::services;
using nlohmann::json;

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Fills a real database with two users and two rows for each, then reads and deletes as one user
// while the filters reach for the other's rows.
class RowFilter : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::move(*Database::open(folder_.path() / "services.db"));
        tables_ = std::make_unique<TableStore>(*db_);
        {
            // The block releases the lock and the user store before rows are recorded. Inserting a
            // user takes the lock as an argument, so the caller must already hold it.
            UserStore users(*db_);
            const auto lock = users.lock();
            for (const char* id : {kAda, kBob})
                users.insert(lock,
                             UserRecord{.id = id, .email = std::string(id) + "@example.com", .provider = "email"});
        }
        // Each user has one deck of their own and one whose id, "shared", both use. The card
        // counts 3 to 6 are all different, so a count tells which row came back.
        tables_->record({kAda, "Ada's own", "ada-deck", 3, "simple", "2024-05-01T10:00:00.000Z"});
        tables_->record({kBob, "Bob's own", "bob-deck", 4, "detailed", "2024-05-01T11:00:00.000Z"});
        tables_->record({kAda, "Shared id", "shared", 5, "simple", "2024-05-02T10:00:00.000Z"});
        tables_->record({kBob, "Shared id", "shared", 6, "simple", "2024-05-02T11:00:00.000Z"});
    }

    // Builds filters with the real parser, as a request would. If parsing fails, the test is
    // marked as failed and goes on with an empty query.
    static TableQuery query(const Params& params) {
        auto parsed = parseTableQuery(params, TableStore::generationsSchema());
        EXPECT_TRUE(parsed.has_value()) << parsed.error().message;
        return parsed.value_or(TableQuery{});
    }
    // Ids and owners of every row, read as each user would.
    json everything(const std::string& owner) {
        // The query names no owner, so only the first argument narrows the rows.
        return tables_->select(owner, query({{"select", "id,user_id,deck_id"}}));
    }
    static std::vector<std::string> owners(const json& rows) {
        std::vector<std::string> result;
        for (const auto& row : rows) result.push_back(row["user_id"]);
        return result;
    }
    std::string bobsRowId() { return std::to_string(everything(kBob)[0]["id"].get<std::int64_t>()); }

    static constexpr const char* kAda = "11111111-0000-4000-8000-000000000001";
    static constexpr const char* kBob = "22222222-0000-4000-8000-000000000002";
    // Declared first so that it is destroyed last: the table store goes before the database it
    // uses, and the database is closed before its folder is deleted.
    test_support::TempFolder folder_{"kivora-tables"};
    std::unique_ptr<Database> db_;
    std::unique_ptr<TableStore> tables_;
};

TEST_F(RowFilter, ReadsOnlyTheRequestersRows) {
    EXPECT_EQ(owners(everything(kAda)), (std::vector<std::string>{kAda, kAda}));
    EXPECT_EQ(owners(everything(kBob)), (std::vector<std::string>{kBob, kBob}));

    const std::string bobsRow = bobsRowId();
    // Filters that name Bob's id, row or deck, alone or combined, and one that tries to break out
    // of the quoted value. For Ada each must give an empty list and not an error.
    const std::vector<Params> reachingForBob = {
        {{"user_id", std::string("eq.") + kBob}},
        {{"id", "eq." + bobsRow}},
        {{"id", "eq." + bobsRow}, {"user_id", std::string("eq.") + kBob}},
        {{"deck_id", "eq.bob-deck"}},
        {{"deck_id", "eq.bob-deck' OR '1'='1"}},
        {{"deck_name", "eq.Bob's own"}, {"order", "id.desc"}, {"limit", "10"}, {"offset", "0"}},
    };
    for (const auto& params : reachingForBob)
        EXPECT_EQ(tables_->select(kAda, query(params)), json::array()) << params[0].first << "=" << params[0].second;

    const json shared = tables_->select(kAda, query({{"deck_id", "eq.shared"}, {"order", "created_at.desc"}}));
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0]["user_id"], kAda);
    // Five cards mark Ada's row; Bob's row with the same deck id has six.
    EXPECT_EQ(shared[0]["card_count"], 5);

    EXPECT_EQ(tables_->select("", query({})), json::array()) << "the anonymous role sees no rows";
    EXPECT_EQ(tables_->select("33333333-0000-4000-8000-000000000003", query({})), json::array());
}

TEST_F(RowFilter, DeletesOnlyTheRequestersRows) {
    const std::string bobsRow = bobsRowId();
    const std::vector<Params> reachingForBob = {
        {{"id", "eq." + bobsRow}},
        {{"user_id", std::string("eq.") + kBob}},
        {{"deck_id", "eq.bob-deck"}},
    };
    // Removing returns the deleted rows, so an empty list means nothing matched. The counts below
    // confirm that both users still have two rows.
    for (const auto& params : reachingForBob)
        EXPECT_EQ(tables_->remove(kAda, query(params)), json::array()) << params[0].first << "=" << params[0].second;
    EXPECT_EQ(tables_->remove("", query({{"deck_id", "eq.shared"}})), json::array());
    EXPECT_EQ(everything(kBob).size(), 2u);
    EXPECT_EQ(everything(kAda).size(), 2u);

    // The select parameter also shapes what a removal returns: just the two columns named, for the
    // one row deleted.
    const json removed = tables_->remove(kAda, query({{"deck_id", "eq.shared"}, {"select", "user_id,deck_id"}}));
    EXPECT_EQ(removed, json::parse(std::string(R"([{"user_id":")") + kAda + R"(","deck_id":"shared"}])"));
    EXPECT_EQ(owners(everything(kAda)), (std::vector<std::string>{kAda}));
    const json bobs = everything(kBob);
    ASSERT_EQ(bobs.size(), 2u);
    // Bob's row with the same deck id must survive Ada's removal.
    EXPECT_EQ(bobs[1]["deck_id"], "shared");
}

}  // namespace

/*
 * Checks the parser that turns the key and value pairs of a request's query string into a table
 * query, judged against a schema of four columns. One test follows accepted input into the
 * selected columns, equality filters, order and limit. The other feeds it input that must be
 * refused and compares the error code. The parser works on plain values, so no database or server
 * is needed.
 */
#include <gtest/gtest.h>

#include "account/table_query.hpp"

using namespace kivora::services;

namespace {

const TableSchema schema{"ai_generations",
                         {{"id", ColumnType::Integer},
                          {"user_id", ColumnType::Text},
                          {"deck_name", ColumnType::Text},
                          {"created_at", ColumnType::Text}}};

TEST(TableQuery, ParsesWhatTheClientSends) {
    const auto query = parseTableQuery({{"select", "id,deck_name,created_at"},
                                        {"user_id", "eq.9b1c0e4e-0000-4000-8000-000000000000"},
                                        {"order", "created_at.desc.nullslast"},
                                        {"limit", "3"}},
                                       schema);
    ASSERT_TRUE(query.has_value());
    EXPECT_EQ(query->columns, (std::vector<std::string>{"id", "deck_name", "created_at"}));
    ASSERT_EQ(query->equals.size(), 1u);
    EXPECT_EQ(query->equals[0].second, "9b1c0e4e-0000-4000-8000-000000000000");
    ASSERT_EQ(query->order.size(), 1u);
    // The second half of an order entry is true for descending. With no direction given it is
    // false, as the last check of this test shows.
    EXPECT_TRUE(query->order[0].second);
    EXPECT_EQ(query->limit, 3);

    const auto star = parseTableQuery({{"id", "eq.7"}, {"select", "*"}}, schema);
    ASSERT_TRUE(star.has_value());
    EXPECT_EQ(star->columns.size(), 4u);
    EXPECT_EQ(parseTableQuery({{"order", "id"}}, schema)->order[0].second, false);
}

TEST(TableQuery, RefusesWhatItDoesNotSupport) {
    // Each case pairs parameters with the code expected: 42703 for a column the schema lacks,
    // 22P02 for a value that does not fit the column's type, and PGRST100 for syntax that is not
    // supported, including a repeated select.
    const std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, std::string>> cases = {
        {{{"select", "password_hash"}}, "42703"},
        {{{"select", "id,users(email)"}}, "PGRST100"},
        {{{"select", "id:deck_name"}}, "PGRST100"},
        {{{"deck_name", "like.*x*"}}, "PGRST100"},
        {{{"deck_name", "ilike.%"}}, "PGRST100"},
        {{{"id", "eq.1 OR 1=1"}}, "22P02"},
        {{{"\"id\"; DROP TABLE users; --", "eq.1"}}, "42703"},
        {{{"order", "created_at.sideways"}}, "PGRST100"},
        {{{"order", "password_hash.desc"}}, "42703"},
        {{{"limit", "-1"}}, "PGRST100"},
        {{{"select", "id"}, {"select", "deck_name"}}, "PGRST100"},
    };
    for (const auto& [params, code] : cases) {
        const auto query = parseTableQuery(params, schema);
        ASSERT_FALSE(query.has_value()) << params[0].first << "=" << params[0].second;
        EXPECT_EQ(query.error().code, code) << params[0].first << "=" << params[0].second;
        EXPECT_EQ(query.error().status, 400);
        EXPECT_TRUE(query.error().body().contains("hint"));
    }
}

}  // namespace

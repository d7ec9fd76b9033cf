#include "account/table_store.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

// WHERE clause for the owner and the eq filters; values are bound, names come from the schema.
std::string whereClause(const TableQuery& query) {
    std::string where = " WHERE user_id = ?";
    for (const auto& [column, value] : query.equals) where += " AND \"" + column + "\" = ?";
    return where;
}

void bindWhere(Statement& s, const std::string& owner, const TableQuery& query) {
    int index = 1;
    s.bind(index++, owner);
    for (const auto& [column, value] : query.equals) {
        if (*TableStore::generationsSchema().find(column) == ColumnType::Integer) {
            s.bind(index++, static_cast<std::int64_t>(std::stoll(value)));  // validated by the parser
        } else {
            s.bind(index++, value);
        }
    }
}

std::string columnList(const TableQuery& query) {
    std::string list;
    for (const auto& column : query.columns) list += (list.empty() ? "\"" : ", \"") + column + "\"";
    return list;
}

json rowsOf(Statement& s) {
    json rows = json::array();
    while (s.step()) {
        json row = json::object();
        for (int i = 0; i < s.columnCount(); ++i) {
            const auto value = s.value(i);
            if (const auto* n = std::get_if<std::int64_t>(&value)) {
                row[s.columnName(i)] = *n;
            } else if (const auto* t = std::get_if<std::string>(&value)) {
                row[s.columnName(i)] = *t;
            } else {
                row[s.columnName(i)] = nullptr;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

const TableSchema& TableStore::generationsSchema() {
    static const TableSchema schema{"ai_generations",
                                    {{"id", ColumnType::Integer},
                                     {"user_id", ColumnType::Text},
                                     {"deck_name", ColumnType::Text},
                                     {"deck_id", ColumnType::Text},
                                     {"card_count", ColumnType::Integer},
                                     {"generation_mode", ColumnType::Text},
                                     {"created_at", ColumnType::Text}}};
    return schema;
}

json TableStore::select(const std::string& owner, const TableQuery& query) {
    if (owner.empty()) return json::array();
    std::string sql = "SELECT " + columnList(query) + " FROM ai_generations" + whereClause(query);
    std::string order;
    for (const auto& [column, descending] : query.order)
        order += (order.empty() ? " ORDER BY \"" : ", \"") + column + (descending ? "\" DESC" : "\" ASC");
    sql += order.empty() ? " ORDER BY id" : order + ", id";
    if (query.limit || query.offset)
        sql += " LIMIT " + std::to_string(query.limit.value_or(-1)) + " OFFSET " +
               std::to_string(query.offset.value_or(0));

    const auto lock = db_.lock();
    auto s = db_.prepare(lock, sql);
    bindWhere(s, owner, query);
    return rowsOf(s);
}

json TableStore::remove(const std::string& owner, const TableQuery& query) {
    if (owner.empty()) return json::array();
    const auto lock = db_.lock();
    auto s = db_.prepare(lock, "DELETE FROM ai_generations" + whereClause(query) + " RETURNING " + columnList(query));
    bindWhere(s, owner, query);
    return rowsOf(s);
}

void TableStore::record(const GenerationRecord& generation) {
    const auto lock = db_.lock();
    db_.prepare(lock,
                "INSERT INTO ai_generations(user_id, deck_name, deck_id, card_count, generation_mode, created_at) "
                "VALUES (?, ?, ?, ?, ?, ?)")
        .bind(1, generation.userId)
        .bind(2, generation.deckName)
        .bind(3, generation.deckId)
        .bind(4, generation.cardCount)
        .bind(5, generation.mode)
        .bind(6, generation.createdAt)
        .run();
}

}  // namespace kivora::services

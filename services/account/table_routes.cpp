#include "account/table_routes.hpp"

#include "account/table_query.hpp"
#include "common/http.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

const TableSchema& generationsSchema() {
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

void sendTableError(httplib::Response& res, const TableError& error) { http::sendJson(res, error.status, error.body()); }

// Who the request acts for: a user id, an empty string for the anonymous role, or an error.
std::expected<std::string, TableError> requester(const httplib::Request& req, AuthService& auth,
                                                 const std::string& publishableKey) {
  const auto token = http::bearerToken(req);
  if (!token || *token == publishableKey) return std::string();
  const auto principal = auth.authenticate(token);
  if (principal) return principal->userId;
  if (principal.error().message.find("expired") != std::string::npos)
    return std::unexpected(TableError{401, "PGRST303", "JWT expired", "", ""});
  return std::unexpected(TableError{401, "PGRST301", "JWT could not be verified", principal.error().message, ""});
}

std::vector<std::pair<std::string, std::string>> queryParams(const httplib::Request& req) {
  return {req.params.begin(), req.params.end()};
}

// WHERE clause for the owner and the eq filters; values are bound, names come from the schema.
std::string whereClause(const TableQuery& query) {
  std::string where = " WHERE user_id = ?";
  for (const auto& [column, value] : query.equals) where += " AND \"" + column + "\" = ?";
  return where;
}

void bindWhere(Statement& s, const std::string& userId, const TableQuery& query) {
  int index = 1;
  s.bind(index++, userId);
  for (const auto& [column, value] : query.equals) {
    if (*generationsSchema().find(column) == ColumnType::Integer) {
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

void registerTableRoutes(httplib::Server& server, AuthService& auth, Database& db, std::string publishableKey) {
  const std::string pattern = R"(/rest/v1/([^/?]+))";

  // Every table other than ai_generations is unknown.
  const auto table = [](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (name == generationsSchema().name) return true;
    sendTableError(res, {404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache", "", ""});
    return false;
  };

  server.Get(pattern, [&auth, &db, publishableKey, table](const httplib::Request& req, httplib::Response& res) {
    if (!table(req, res)) return;
    const auto user = requester(req, auth, publishableKey);
    if (!user) return sendTableError(res, user.error());
    const auto query = parseTableQuery(queryParams(req), generationsSchema());
    if (!query) return sendTableError(res, query.error());
    if (user->empty()) return http::sendJson(res, 200, json::array());  // the anonymous role sees no rows

    std::string sql = "SELECT " + columnList(*query) + " FROM ai_generations" + whereClause(*query);
    std::string order;
    for (const auto& [column, descending] : query->order)
      order += (order.empty() ? " ORDER BY \"" : ", \"") + column + (descending ? "\" DESC" : "\" ASC");
    sql += order.empty() ? " ORDER BY id" : order + ", id";
    if (query->limit || query->offset)
      sql += " LIMIT " + std::to_string(query->limit.value_or(-1)) + " OFFSET " + std::to_string(query->offset.value_or(0));

    const auto lock = db.lock();
    auto s = db.prepare(lock, sql);
    bindWhere(s, *user, *query);
    http::sendJson(res, 200, rowsOf(s));
  });

  server.Delete(pattern, [&auth, &db, publishableKey, table](const httplib::Request& req, httplib::Response& res) {
    if (!table(req, res)) return;
    const auto user = requester(req, auth, publishableKey);
    if (!user) return sendTableError(res, user.error());
    const auto query = parseTableQuery(queryParams(req), generationsSchema());
    if (!query) return sendTableError(res, query.error());
    if (query->equals.empty())
      return sendTableError(res, {400, "21000", "DELETE requires a WHERE clause", "", ""});
    const bool representation = req.get_header_value("Prefer").find("return=representation") != std::string::npos;

    json rows = json::array();
    if (!user->empty()) {
      const auto lock = db.lock();
      auto s = db.prepare(lock, "DELETE FROM ai_generations" + whereClause(*query) + " RETURNING " + columnList(*query));
      bindWhere(s, *user, *query);
      rows = rowsOf(s);
    }
    if (representation) return http::sendJson(res, 200, rows);
    res.status = 204;
  });

  // The application never writes rows itself; only the backend records generations.
  const auto refuseWrite = [table](const httplib::Request& req, httplib::Response& res) {
    if (!table(req, res)) return;
    sendTableError(res, {403, "42501", "new row violates row-level security policy for table \"ai_generations\"", "", ""});
  };
  server.Post(pattern, refuseWrite);
  server.Patch(pattern, refuseWrite);
}

}  // namespace kivora::services

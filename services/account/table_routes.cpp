#include "account/table_routes.hpp"

#include "common/http.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

void sendTableError(httplib::Response& res, const TableError& error) {
    http::sendJson(res, error.status, error.body());
}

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

}  // namespace

void registerTableRoutes(httplib::Server& server, AuthService& auth, TableStore& tables, std::string publishableKey) {
    const std::string pattern = R"(/rest/v1/([^/?]+))";

    // Every table other than ai_generations is unknown.
    const auto table = [](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (name == TableStore::generationsSchema().name) return true;
        sendTableError(res,
                       {404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache", "", ""});
        return false;
    };

    server.Get(pattern, [&auth, &tables, publishableKey, table](const httplib::Request& req, httplib::Response& res) {
        if (!table(req, res)) return;
        const auto user = requester(req, auth, publishableKey);
        if (!user) return sendTableError(res, user.error());
        const auto query = parseTableQuery(queryParams(req), TableStore::generationsSchema());
        if (!query) return sendTableError(res, query.error());
        http::sendJson(res, 200, tables.select(*user, *query));
    });

    server.Delete(pattern, [&auth, &tables, publishableKey, table](const httplib::Request& req,
                                                                   httplib::Response& res) {
        if (!table(req, res)) return;
        const auto user = requester(req, auth, publishableKey);
        if (!user) return sendTableError(res, user.error());
        const auto query = parseTableQuery(queryParams(req), TableStore::generationsSchema());
        if (!query) return sendTableError(res, query.error());
        if (query->equals.empty()) return sendTableError(res, {400, "21000", "DELETE requires a WHERE clause", "", ""});
        const bool representation = req.get_header_value("Prefer").find("return=representation") != std::string::npos;

        const json rows = tables.remove(*user, *query);
        if (representation) return http::sendJson(res, 200, rows);
        res.status = 204;
    });

    // The application never writes rows itself; only the backend records generations.
    const auto refuseWrite = [table](const httplib::Request& req, httplib::Response& res) {
        if (!table(req, res)) return;
        sendTableError(
            res, {403, "42501", "new row violates row-level security policy for table \"ai_generations\"", "", ""});
    };
    server.Post(pattern, refuseWrite);
    server.Patch(pattern, refuseWrite);
}

}  // namespace kivora::services

#include "backend/backend_routes.hpp"

#include "backend/card_normaliser.hpp"
#include "backend/generation_request.hpp"
#include "common/clock.hpp"
#include "common/http.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

void sendError(httplib::Response& res, int status, const std::string& message) {
    http::sendJson(res, status, {{"error", message}});
}

std::optional<Principal> signedIn(const httplib::Request& req, httplib::Response& res, AuthService& auth) {
    auto principal = auth.authenticate(http::bearerToken(req));
    if (!principal) {
        sendError(res, 401, "Not signed in");
        return std::nullopt;
    }
    return *principal;
}

std::optional<json> objectBody(const httplib::Request& req, httplib::Response& res) {
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        sendError(res, 400, "The request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

}  // namespace

void registerBackendRoutes(httplib::Server& server, AuthService& auth, TableStore& tables,
                           std::shared_ptr<CardGenerator> generator) {
    server.Post("/api/delete-account", [&auth](const httplib::Request& req, httplib::Response& res) {
        const auto principal = signedIn(req, res, auth);
        if (!principal) return;
        const auto body = objectBody(req, res);
        if (!body) return;
        const auto userId = body->find("userId");
        if (userId == body->end() || !userId->is_string()) return sendError(res, 400, "userId is required");
        if (userId->get<std::string>() != principal->userId)
            return sendError(res, 403, "You can only delete your own account");
        auth.deleteUser(principal->userId);
        http::sendJson(res, 200, {{"success", true}});
    });

    server.Post("/api/generate-cards",
                [&auth, &tables, generator](const httplib::Request& req, httplib::Response& res) {
                    const auto principal = signedIn(req, res, auth);
                    if (!principal) return;
                    const auto body = objectBody(req, res);
                    if (!body) return;
                    const auto request = validateGenerationRequest(*body);
                    if (!request) return sendError(res, 400, request.error());
                    const auto generated = generator->generate(*request);
                    if (!generated) return sendError(res, generated.error().status, generated.error().message);
                    const json cards = normaliseCards(*generated, (*request)["count"].get<std::size_t>());
                    if (cards.empty()) return sendError(res, 502, "No cards were generated");
                    tables.record(GenerationRecord{.userId = principal->userId,
                                                   .deckName = (*request)["deckName"].get<std::string>(),
                                                   .deckId = request->value("deckId", std::string()),
                                                   .cardCount = static_cast<std::int64_t>(cards.size()),
                                                   .mode = (*request)["style"].get<std::string>(),
                                                   .createdAt = rfc3339(unixMillis())});
                    http::sendJson(res, 200, {{"cards", cards}});
                });
}

}  // namespace kivora::services

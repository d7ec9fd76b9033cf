#include "backend/backend_routes.hpp"

#include "backend/card_normaliser.hpp"
#include "backend/generation_request.hpp"
#include "common/bounded_json.hpp"
#include "common/clock.hpp"
#include "common/http.hpp"
#include "common/memory_release.hpp"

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

std::optional<json> objectBody(std::string_view text, httplib::Response& res) {
    json body = parseBoundedJson(text);
    if (body.is_discarded() || !body.is_object()) {
        sendError(res, 400, "The request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// The body, read through `reader` into a buffer of this request (freed, and its memory released, when the
// request is done). Every byte is read, so nothing is left on the connection; beyond `limit` bytes the rest is
// drained and the body counts as too large. A body over the server's payload limit is drained by the server
// before it gets here, and the reader then reports failure.
struct Body {
    std::string text;
    bool complete = true;
};

Body readBody(const httplib::Request& req, const httplib::ContentReader& reader, std::size_t limit,
              MemoryRelease& memory) {
    Body body;
    if (const auto length = req.get_header_value<std::uint64_t>("Content-Length"); length <= limit)
        body.text.reserve(length);
    const bool read = reader([&](const char* data, std::size_t size) {
        memory.received(size);
        if (body.text.size() + size > limit) body.complete = false;
        if (body.complete) body.text.append(data, size);
        return true;
    });
    if (!read || !body.complete) return Body{{}, false};
    return body;
}

void generateCards(const Principal& principal, std::string_view text, httplib::Response& res, TableStore& tables,
                   CardGenerator& generator) {
    const auto body = objectBody(text, res);
    if (!body) return;
    const auto request = validateGenerationRequest(*body);
    if (!request) return sendError(res, 400, request.error());
    const auto generated = generator.generate(*request);
    if (!generated) return sendError(res, generated.error().status, generated.error().message);
    const std::string style = (*request)["style"].get<std::string>();
    const json cards = normaliseCards(*generated, (*request)["count"].get<std::size_t>(), style);
    if (cards.empty()) return sendError(res, 502, "No cards were generated");
    tables.record(GenerationRecord{.userId = principal.userId,
                                   .deckName = (*request)["deckName"].get<std::string>(),
                                   .deckId = request->value("deckId", std::string()),
                                   .cardCount = static_cast<std::int64_t>(cards.size()),
                                   .mode = style,
                                   .createdAt = rfc3339(unixMillis())});
    http::sendJson(res, 200, {{"cards", cards}});
}

}  // namespace

void registerBackendRoutes(httplib::Server& server, AuthService& auth, TableStore& tables,
                           std::shared_ptr<CardGenerator> generator) {
    server.Post("/api/delete-account", [&auth](const httplib::Request& req, httplib::Response& res) {
        const auto principal = signedIn(req, res, auth);
        if (!principal) return;
        const auto body = objectBody(req.body, res);
        if (!body) return;
        const auto userId = body->find("userId");
        if (userId == body->end() || !userId->is_string()) return sendError(res, 400, "userId is required");
        if (userId->get<std::string>() != principal->userId)
            return sendError(res, 403, "You can only delete your own account");
        auth.deleteUser(principal->userId);
        http::sendJson(res, 200, {{"success", true}});
    });

    server.Post("/api/generate-cards", [&auth, &tables, generator](const httplib::Request& req, httplib::Response& res,
                                                                   const httplib::ContentReader& reader) {
        MemoryRelease memory;  // destroyed last, after the body and everything made from it
        const auto principal = signedIn(req, res, auth);
        // A refused request's body is drained too, unkept.
        const Body body = readBody(req, reader, principal ? kMaxGenerationBodyBytes : 0, memory);
        if (!principal) return;
        if (!body.complete) return sendError(res, 413, kGenerationTooLarge);
        generateCards(*principal, body.text, res, tables, *generator);
    });
}

}  // namespace kivora::services

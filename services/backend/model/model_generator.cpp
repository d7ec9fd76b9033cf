/*
 * Turns a generation request into cards in one pass: it gathers the source text, builds the chat
 * body, posts it and reads the cards out of the answer. Each step runs only when the one before it
 * succeeded. A failure to get the source text is passed on unchanged, while trouble with the model
 * becomes a 504 for a timeout and a 502 otherwise.
 */
#include "backend/model/model_generator.hpp"

#include "backend/model/chat_exchange.hpp"
#include "backend/model/json_post.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

// 8,388,608 bytes; a larger answer reaches generate() as a PostFailure, not as a shortened body.
constexpr std::size_t kAnswerLimit = 8 * 1024 * 1024;

}  // namespace

ModelGenerator::ModelGenerator(ModelSettings settings, PdfReader readPdf)
    : settings_(std::move(settings)), readPdf_(std::move(readPdf)) {}

std::expected<json, CardGenerator::Failure> ModelGenerator::generate(const json& request) {
    const auto text = generationText(request, readPdf_);
    if (!text) return std::unexpected(text.error());
    // The defaults cover only absent members: value() throws when `request` is not an object or a
    // member has a type that does not convert.
    const json body = chatRequestBody(settings_.model, *text, request.value("style", "mixed"),
                                      request.value("count", std::size_t{10}));
    // With the replace handler, bytes that are not UTF-8 are sent as U+FFFD; the default handler
    // would throw on them.
    const auto answer = postJson(settings_.url, body.dump(-1, ' ', false, json::error_handler_t::replace),
                                 settings_.key, settings_.timeout, kAnswerLimit);
    // The messages name neither the address nor the key: both stay in the services' configuration.
    if (!answer) {
        switch (answer.error().kind) {
            case PostFailure::Kind::TimedOut:
                return std::unexpected(Failure{504, "The language model did not answer within " +
                                                        std::to_string(settings_.timeout.count()) +
                                                        (settings_.timeout.count() == 1 ? " second." : " seconds.")});
            case PostFailure::Kind::Unreachable:
                return std::unexpected(Failure{502,
                                               "Could not reach the language model server. Check that it is "
                                               "running and that its address is right."});
            case PostFailure::Kind::Failed:
                return std::unexpected(
                    Failure{502, "The request to the language model failed: " + answer.error().detail + "."});
        }
    }
    // Tested before the general range check, which would otherwise catch these two and lose the
    // hint about the key.
    if (answer->status == 401 || answer->status == 403)
        return std::unexpected(Failure{502, "The language model server refused the request (status " +
                                                std::to_string(answer->status) + "). Check the model key."});
    // Redirects are not followed, so a 302 ends here too.
    if (answer->status < 200 || answer->status >= 300)
        return std::unexpected(
            Failure{502, "The language model server answered with status " + std::to_string(answer->status) + "."});
    auto cards = cardsFromChatAnswer(answer->body);
    if (!cards) return std::unexpected(Failure{502, cards.error()});
    return std::move(*cards);
}

}  // namespace kivora::services

/*
 * Builds the body of a chat-completions request and reads the card array out of the reply; sending
 * is left to the caller. The reply holds JSON inside JSON: the outer answer is parsed first, then
 * the text of the first choice's message, with any code fence removed. A reply of the wrong shape
 * ends in one and the same error sentence. The cards themselves are returned as the model wrote
 * them, without a check of their fields.
 */
#include "backend/model/chat_exchange.hpp"

#include "common/bounded_json.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

// Goes out as the system message. The "cards" key asked for here is the one cardsFromChatAnswer
// looks up, so the two must change together. The raw string ends at the first closing parenthesis
// followed directly by a double quote, so the text can not contain that pair.
constexpr std::string_view kInstructions = R"(You write study flashcards from a student's notes.
Use only facts stated in the notes. Never invent facts, numbers or names.
Answer with one JSON object and nothing else: {"cards": [ ... ]}. Each card has one of these shapes:
{"type": "basic", "front": "a question", "back": "its answer"}
{"type": "reverse", "front": "a term", "back": "its definition"}
{"type": "cloze", "text": "a sentence with the words to recall marked like {{c1::this}}"}
{"type": "tf", "statement": "a statement", "answer": true}
{"type": "mc", "question": "a question", "options": ["four", "different", "short", "options"], "answer": 0}
{"type": "code", "question": "the code itself", "answer": "what the code does", "language": "Python"}
A multiple-choice card has exactly four different options and "answer" is the index (0 to 3) of the right one.
A false true/false statement changes one term or number of a true statement for another one from the notes.
A code card puts the code in "question" and the explanation in "answer"; "language" is one of JavaScript,
Python, Java, C, C++, TypeScript, HTML, CSS, SQL, Swift, Kotlin, Rust, Go, PHP, Ruby or Other.
No two cards ask the same thing.)";

std::string styleRule(std::string_view style) {
    if (style == "simple") return "Use only basic and reverse cards.";
    if (style == "fill-in-blank") return "Use only cloze cards.";
    if (style == "quiz") return "Use only mc and tf cards, with both true and false statements.";
    // "mixed" and any unknown style end up here.
    return "Choose the best type for each fact; no type may make up more than half of the cards.";
}

// Models sometimes wrap JSON in a Markdown fence despite being asked not to.
std::string_view withoutFence(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return text;
    text.remove_prefix(first);
    if (!text.starts_with("```")) return text;
    const std::size_t open = text.find('\n');
    const std::size_t close = text.rfind("```");
    // With a single fence, rfind finds the opening one again, so close lies before open and the
    // text is returned whole.
    if (open == std::string_view::npos || close <= open) return text;
    // Starting after the line break drops a language tag too. In a fence opened with "json" around
    // {}, open is 7 and close is 11, which leaves the three characters "{}" and a line break.
    return text.substr(open + 1, close - open - 1);
}

}  // namespace

json chatRequestBody(std::string_view model, std::string_view notes, std::string_view style, std::size_t count) {
    // The count is only a request in words to the model; cardsFromChatAnswer does not shorten a
    // longer list.
    const std::string task = styleRule(style) + " Write at most " + std::to_string(count) +
                             " cards about the most important facts.\n\nNotes:\n" + std::string(notes);
    json body = {{"messages", json::array({{{"role", "system"}, {"content", kInstructions}},
                                           {{"role", "user"}, {"content", task}}})},
                 {"response_format", {{"type", "json_object"}}},
                 {"temperature", 0.2},
                 {"stream", false}};
    // An empty model name leaves the key out instead of sending an empty string.
    if (!model.empty()) body["model"] = model;
    return body;
}

std::expected<json, std::string> cardsFromChatAnswer(std::string_view answerBody) {
    constexpr std::string_view kNotCards = "The model's answer was not a list of cards.";
    const json answer = parseBoundedJson(answerBody);
    if (!answer.is_object()) return std::unexpected(std::string(kNotCards));
    // find is used because operator[] on a const object must not be given a missing key. Each
    // level's type is checked before the next is read, and the list must have an element before
    // [0].
    const auto choices = answer.find("choices");
    if (choices == answer.end() || !choices->is_array() || choices->empty() || !(*choices)[0].is_object())
        return std::unexpected(std::string(kNotCards));
    const json& choice = (*choices)[0];
    const auto message = choice.find("message");
    if (message == choice.end() || !message->is_object()) return std::unexpected(std::string(kNotCards));
    const auto content = message->find("content");
    if (content == message->end() || !content->is_string()) return std::unexpected(std::string(kNotCards));

    // The fence is cut from a view of the string held in answer, which stays alive until the
    // function returns.
    const json cards = parseBoundedJson(withoutFence(content->get_ref<const std::string&>()));
    if (cards.is_array()) return cards;
    if (cards.is_object()) {
        // The array sits inside the local cards, so the result takes a copy of it.
        if (const auto it = cards.find("cards"); it != cards.end() && it->is_array()) return *it;
    }
    return std::unexpected(std::string(kNotCards));
}

}  // namespace kivora::services

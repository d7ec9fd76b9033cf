#include "document_summary.hpp"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kivora::backups {

namespace {

// Counts while the parser walks the text; keeps only the path to the current value.
class Counter : public nlohmann::json_sax<nlohmann::json> {
public:
    DocumentSummary summary;
    bool topIsObject = false;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }

    bool start_object(std::size_t) override {
        if (path_.empty()) topIsObject = true;
        std::string key = std::move(pendingKey_);
        value();
        path_.push_back({Kind::object, std::move(key)});
        return true;
    }
    bool key(string_t& name) override {
        // Only the names that lead to decks and cards: members of the document and of a deck.
        if (path_.size() == 1 || path_.size() == 3)
            pendingKey_ = name;
        else
            pendingKey_.clear();
        return true;
    }
    bool end_object() override {
        path_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        std::string key = std::move(pendingKey_);
        value();
        path_.push_back({Kind::array, std::move(key)});
        return true;
    }
    bool end_array() override {
        path_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Kind { object, array };
    struct Level {
        Kind kind;
        std::string key;  // the member name this container is the value of, where it matters
    };

    // A value starts: count it when it is a deck (an element of the top-level
    // "decks" array) or a card (an element of a deck's "cards" array).
    bool value() {
        if (!path_.empty() && path_.back().kind == Kind::array) {
            const std::size_t depth = path_.size();
            const bool inDecks = depth >= 2 && path_[1].kind == Kind::array && path_[1].key == "decks";
            if (depth == 2 && inDecks) ++summary.decks;
            if (depth == 4 && inDecks && path_[2].kind == Kind::object && path_[3].key == "cards") ++summary.cards;
        }
        pendingKey_.clear();
        return true;
    }

    std::vector<Level> path_;
    std::string pendingKey_;
};

}  // namespace

std::optional<DocumentSummary> summarizeDocument(std::string_view text) {
    Counter counter;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &counter) || !counter.topIsObject) return std::nullopt;
    return counter.summary;
}

}  // namespace kivora::backups

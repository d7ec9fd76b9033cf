/*
 * Reads JSON with a hand-written recursive parser and writes it with a recursive writer. Parsing
 * first checks the whole text for valid UTF-8, then moves one cursor through it, building the
 * value as it goes. Strings get the special treatment: their length is found first, then plain
 * stretches are copied in bulk and escapes decoded between them. Numbers are handed to
 * nlohmann::json on reading, and scalars other than strings on writing.
 */
#include "json_codec.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "json_text.hpp"
#include "large_buffer.hpp"
#include "utf8.hpp"

namespace kivora {

namespace {

// Holds a cursor into text it does not own, so the text must outlive the parser. A parse method
// that succeeds leaves the cursor just past what it read; after nullopt the position means
// nothing, and the failure is passed straight up.
class Parser {
public:
    explicit Parser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<Json> document() {
        auto value = parseValue(0);
        skipSpace();
        // Anything but white space after the value makes the text invalid, so "1 2" is refused
        // although "1" alone is a value.
        if (!value || p_ != end_) return std::nullopt;
        return value;
    }

private:
    // Bounds the recursion, and with it the stack that nested input can use. The top value has
    // depth 0, so 513 nested empty arrays still parse, while an element inside the innermost would
    // be at depth 513 and is refused.
    static constexpr int kMaxDepth = 512;

    void skipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Moves the cursor only on a full match. It does not look at what follows: in "truex" the word
    // matches and the leftover x is refused by the caller's next check.
    bool literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    std::optional<Json> parseValue(int depth) {
        if (depth > kMaxDepth) return std::nullopt;
        skipSpace();
        if (p_ == end_) return std::nullopt;
        switch (*p_) {
            case '{': return parseObject(depth);
            case '[': return parseArray(depth);
            case '"': {
                auto text = parseString();
                if (!text) return std::nullopt;
                return Json(std::move(*text));
            }
            case 't': return literal("true") ? std::optional<Json>(true) : std::nullopt;
            case 'f': return literal("false") ? std::optional<Json>(false) : std::nullopt;
            case 'n': return literal("null") ? std::optional<Json>(nullptr) : std::nullopt;
            default: return parseNumber();
        }
    }

    std::optional<Json> parseObject(int depth) {
        ++p_;
        Json object = Json::object();
        skipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return object;
        }
        for (;;) {
            skipSpace();
            // A name is required here on every round, which also refuses a trailing comma as in
            // {"a":1,}.
            if (p_ == end_ || *p_ != '"') return std::nullopt;
            auto key = parseString();
            skipSpace();
            if (!key || p_ == end_ || *p_ != ':') return std::nullopt;
            ++p_;
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            object[std::move(*key)] = std::move(*value);  // a repeated key keeps the last value
            skipSpace();
            if (p_ == end_) return std::nullopt;
            if (*p_ == '}') {
                ++p_;
                return object;
            }
            if (*p_++ != ',') return std::nullopt;
        }
    }

    std::optional<Json> parseArray(int depth) {
        ++p_;
        Json array = Json::array();
        skipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return array;
        }
        for (;;) {
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
            skipSpace();
            if (p_ == end_) return std::nullopt;
            if (*p_ == ']') {
                ++p_;
                return array;
            }
            // After a comma the loop needs another value, so [1,] fails: the closing bracket
            // reaches parseNumber, which finds no number character.
            if (*p_++ != ',') return std::nullopt;
        }
    }

    // Takes the longest run of characters that can occur in a number and lets nlohmann::json judge
    // it, so "1-2" is refused as a whole and integers and floats get the library's own types. It
    // is also the default case for unknown characters, which give an empty run. The test for '\0'
    // is needed because strchr finds the terminator of its own search string.
    std::optional<Json> parseNumber() {
        const char* start = p_;
        while (p_ < end_ && (std::strchr("0123456789+-.eE", *p_) != nullptr && *p_ != '\0')) ++p_;
        if (p_ == start) return std::nullopt;
        Json number = Json::parse(start, p_, nullptr, false);
        if (number.is_discarded() || !number.is_number()) return std::nullopt;
        return number;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads exactly four hex digits, as in 20ac, and leaves the cursor alone when they are short
    // or malformed.
    std::optional<char32_t> hex4() {
        if (end_ - p_ < 4) return std::nullopt;
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(p_[i]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        p_ += 4;
        return value;
    }

    // Writes one to four bytes depending on the size of the code point: U+20AC falls in the
    // three-byte range and becomes E2 82 AC. Surrogates must not get here; parseString has
    // combined or refused them by then.
    static void appendUtf8(std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Skips eight bytes at a time while none of them is a quote, a backslash or a
    // control character (the usual word-at-a-time tests; each answers exactly whether
    // any byte of the word matches).
    void skipPlainWords() {
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        // Marks bytes smaller than n: subtracting sets the high bit of such a byte, and ~word
        // drops bytes that had it already, such as UTF-8 continuation bytes. With n = 0x20 a
        // newline gives 0x0A - 0x20 = 0xEA and is marked, while 'a' gives 0x41 and is not.
        const auto below = [](std::uint64_t word, std::uint64_t n) { return (word - ones * n) & ~word & highs; };
        while (end_ - p_ >= 8) {
            std::uint64_t word;
            // memcpy because the cursor may stand at any address, where a direct 64-bit read need
            // not be aligned.
            std::memcpy(&word, p_, sizeof word);
            // XOR turns a byte equal to the sought character into zero, which is the one value
            // below 1. On a hit the cursor stays at the start of the word, and the caller's byte
            // loop finds the exact place.
            if (below(word ^ (ones * '"'), 1) | below(word ^ (ones * '\\'), 1) | below(word, 0x20)) return;
            p_ += 8;
        }
    }

    // Bytes from here to the closing quote (or the end): at least the decoded length,
    // since no escape decodes to more bytes than it takes.
    size_t encodedLength() const {
        for (const char* q = p_;; ++q) {
            q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(end_ - q)));
            if (!q) return static_cast<size_t>(end_ - p_);
            // A quote closes the string when an even number of backslashes stands before it: \"
            // has one and is escaped, \\" has two, which are an escaped backslash followed by the
            // real end.
            size_t backslashes = 0;
            while (q - backslashes > p_ && q[-1 - static_cast<std::ptrdiff_t>(backslashes)] == '\\') ++backslashes;
            if (backslashes % 2 == 0) return static_cast<size_t>(q - p_);
        }
    }

    // At the opening quote. Copies runs of plain characters in one go, into room
    // reserved once for the whole string.
    std::optional<std::string> parseString() {
        ++p_;
        std::string out;
        reserveLarge(out, encodedLength());
        for (;;) {
            const char* run = p_;
            skipPlainWords();
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
            out.append(run, p_);
            // The run ended at the end of input or at a raw control character; JSON allows neither
            // inside a string.
            if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return std::nullopt;
            // Either the closing quote or a backslash is consumed here, so past this line an
            // escape letter must follow.
            if (*p_++ == '"') return out;
            if (p_ == end_) return std::nullopt;
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    auto cp = hex4();
                    if (!cp) return std::nullopt;
                    if (*cp >= 0xD800 && *cp <= 0xDBFF) {
                        if (!literal("\\u")) return std::nullopt;
                        auto low = hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
                        return std::nullopt;
                    }
                    appendUtf8(out, *cp);
                    break;
                }
                default: return std::nullopt;
            }
        }
    }

    const char* p_;
    const char* end_;
};

void appendValue(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::string: appendJsonString(out, value.get_ref<const std::string&>()); break;
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ',';
                first = false;
                appendJsonString(out, key);
                out += ':';
                appendValue(out, member);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                appendValue(out, element);
            }
            out += ']';
            break;
        }
        // Null, booleans and numbers take the library's form; a float that is not finite is
        // written as null.
        default: out += value.dump(); break;
    }
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    // Checked once for the whole text, so that parseString can copy raw bytes without looking at
    // their encoding.
    if (!isValidUtf8(text)) return std::nullopt;
    return Parser(text).document();
}

std::string dumpJson(const Json& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

}  // namespace kivora

/*
 * Maps a loosely written language name to a spelling the card editor knows. The name is first
 * reduced to a lowercase key without whitespace, then looked up by exact match in a fixed alias
 * table, and a key the table lacks becomes "Other".
 */
#include "backend/code_language.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace kivora::services {

std::string codeLanguage(std::string_view name) {
    std::string key;
    for (char c : name) {
        // Whitespace is dropped inside the name as well as around it, so " Type Script" becomes
        // "typescript" and matches.
        if (!std::isspace(static_cast<unsigned char>(c))) key.push_back(static_cast<char>(std::tolower(c)));
    }
    // Names as written in fence info strings and by models, each with the editor's spelling.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 40> names = {{
        {"javascript", "JavaScript"},
        {"js", "JavaScript"},
        {"jsx", "JavaScript"},
        {"node", "JavaScript"},
        {"python", "Python"},
        {"py", "Python"},
        {"python3", "Python"},
        {"java", "Java"},
        {"c", "C"},
        {"h", "C"},
        {"c++", "C++"},
        {"cpp", "C++"},
        {"cxx", "C++"},
        {"cc", "C++"},
        {"hpp", "C++"},
        {"typescript", "TypeScript"},
        {"ts", "TypeScript"},
        {"tsx", "TypeScript"},
        {"html", "HTML"},
        {"htm", "HTML"},
        {"css", "CSS"},
        {"sql", "SQL"},
        {"postgresql", "SQL"},
        {"mysql", "SQL"},
        {"sqlite", "SQL"},
        {"swift", "Swift"},
        {"kotlin", "Kotlin"},
        {"kt", "Kotlin"},
        {"rust", "Rust"},
        {"rs", "Rust"},
        {"go", "Go"},
        {"golang", "Go"},
        {"php", "PHP"},
        {"ruby", "Ruby"},
        {"rb", "Ruby"},
        {"other", "Other"},
        {"c#", "Other"},
        {"csharp", "Other"},
        {"bash", "Other"},
        {"sh", "Other"},
    }};
    // The match is exact, so a new alias must be entered in lowercase and without spaces, or it
    // can never be found.
    const auto found =
        std::ranges::find(names, std::string_view(key), &std::pair<std::string_view, std::string_view>::first);
    // An empty or blank name leaves an empty key, which matches no entry and also gives "Other".
    return std::string(found != names.end() ? found->second : "Other");
}

}  // namespace kivora::services

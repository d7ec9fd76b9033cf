/*
 * Groups the answers of all facts by pool once, then picks wrong answers for a fact from its own
 * pool. The constructor keeps one entry per key, and pick filters and sorts pointers to those
 * entries without changing them.
 */
#include "backend/generator/distractors.hpp"

#include <algorithm>
#include <set>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

Distractors::Distractors(const std::vector<Fact>& facts) {
    std::map<std::string, std::set<std::string>> keys;
    for (const Fact& fact : facts) {
        if (fact.pool.empty() || fact.answer.empty()) continue;
        std::string key = termKey(fact.answer);
        // Of several facts with the same answer the first keeps its section and position. The set
        // copies the key, so it can still be moved below.
        if (!keys[fact.pool].insert(key).second) continue;
        pools_[fact.pool].push_back({fact.answer, std::move(key), fact.section, fact.position});
    }
}

std::vector<std::string> Distractors::pick(const Fact& fact, std::size_t count, std::string_view context) const {
    const auto pool = pools_.find(fact.pool);
    if (pool == pools_.end() || fact.pool.empty()) return {};
    const std::string answerKey = termKey(fact.answer);
    std::vector<const Entry*> candidates;
    for (const Entry& entry : pool->second) {
        if (entry.key == answerKey || findWord(context, entry.value) != kNowhere) continue;
        // A term inside the answer or the answer inside it ("cell" and "cell membrane") would confuse.
        if (findWord(entry.key, answerKey) != kNowhere || findWord(answerKey, entry.key) != kNowhere) continue;
        candidates.push_back(&entry);
    }
    const auto distance = [&](const Entry* e) {
        // Positions are unsigned, so the smaller is taken from the larger to avoid wrapping.
        return e->position > fact.position ? e->position - fact.position : fact.position - e->position;
    };
    // Alike answers first: as many words as the answer, then from its own section, then the nearest.
    const std::size_t words = wordCount(fact.answer);
    std::ranges::sort(candidates, [&](const Entry* a, const Entry* b) {
        const bool aAlike = wordCount(a->value) == words;
        const bool bAlike = wordCount(b->value) == words;
        if (aAlike != bAlike) return aAlike;
        const bool aHere = a->section == fact.section;
        const bool bHere = b->section == fact.section;
        if (aHere != bHere) return aHere;
        if (distance(a) != distance(b)) return distance(a) < distance(b);
        // Keys are unique within a pool, so this last test settles every tie and the same notes
        // give the same picks.
        return a->key < b->key;
    });
    std::vector<std::string> picked;
    for (const Entry* entry : candidates) {
        // Testing before adding makes a count of 0 give nothing; a small pool gives fewer than
        // asked.
        if (picked.size() == count) break;
        picked.push_back(entry->value);
    }
    return picked;
}

}  // namespace kivora::services::generator

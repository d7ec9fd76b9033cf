// The ai_generations table behind /rest/v1: every read and delete is confined to the requester's
// own rows, and the anonymous role sees and changes nothing. Only the backend adds rows.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "account/table_query.hpp"
#include "common/database.hpp"

namespace kivora::services {

struct GenerationRecord {
    std::string userId;
    std::string deckName;
    std::string deckId;
    std::int64_t cardCount = 0;
    std::string mode;
    std::string createdAt;  // RFC 3339
};

class TableStore {
public:
    static const TableSchema& generationsSchema();

    explicit TableStore(Database& db) : db_(db) {}

    // `owner` is the requesting user's id, or empty for the anonymous role. Rows come back with the
    // query's columns, in its order (then by id).
    nlohmann::json select(const std::string& owner, const TableQuery& query);
    // Deletes the owner's rows that match every filter; answers with them.
    nlohmann::json remove(const std::string& owner, const TableQuery& query);

    void record(const GenerationRecord& generation);

private:
    Database& db_;
};

}  // namespace kivora::services

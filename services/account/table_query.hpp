// Parses the PostgREST query syntax that the table store accepts: select=, <column>=eq.<value>,
// order=<column>[.asc|.desc][.nullsfirst|.nullslast], limit=, offset=.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace kivora::services {

enum class ColumnType { Integer, Text };

struct TableSchema {
    std::string name;
    std::vector<std::pair<std::string, ColumnType>> columns;  // in table order
    const ColumnType* find(const std::string& column) const;
};

struct TableQuery {
    std::vector<std::string> columns;                         // the selected columns, in the asked order
    std::vector<std::pair<std::string, std::string>> equals;  // column = value
    std::vector<std::pair<std::string, bool>> order;          // column, descending
    std::optional<std::int64_t> limit, offset;
};

struct TableError {
    int status;
    std::string code;
    std::string message;
    std::string details;
    std::string hint;
    nlohmann::json body() const;  // {code, details, hint, message}
};

std::expected<TableQuery, TableError> parseTableQuery(const std::vector<std::pair<std::string, std::string>>& params,
                                                      const TableSchema& schema);

}  // namespace kivora::services

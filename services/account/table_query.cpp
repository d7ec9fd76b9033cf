#include "account/table_query.hpp"

#include <charconv>

namespace kivora::services {

using nlohmann::json;

const ColumnType* TableSchema::find(const std::string& column) const {
    for (const auto& [name, type] : columns)
        if (name == column) return &type;
    return nullptr;
}

json TableError::body() const {
    return {{"code", code},
            {"details", details.empty() ? json() : json(details)},
            {"hint", hint.empty() ? json() : json(hint)},
            {"message", message}};
}

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

TableError unknownColumn(const TableSchema& schema, const std::string& column) {
    return {400, "42703", "column " + schema.name + "." + column + " does not exist", "", ""};
}

std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::expected<TableQuery, TableError> parseTableQuery(const std::vector<std::pair<std::string, std::string>>& params,
                                                      const TableSchema& schema) {
    TableQuery query;
    bool selected = false;
    for (const auto& [key, value] : params) {
        if (key == "select") {
            if (selected) return std::unexpected(TableError{400, "PGRST100", "\"select\" may be given once", "", ""});
            selected = true;
            for (const auto& column : split(value, ',')) {
                if (column == "*") {
                    for (const auto& [name, type] : schema.columns) query.columns.push_back(name);
                } else if (schema.find(column)) {
                    query.columns.push_back(column);
                } else if (column.find_first_of(":()!") != std::string::npos || column.empty()) {
                    return std::unexpected(TableError{400, "PGRST100",
                                                      "failed to parse select parameter (" + value + ")",
                                                      "unexpected \"" + column + "\"", ""});
                } else {
                    return std::unexpected(unknownColumn(schema, column));
                }
            }
        } else if (key == "order") {
            for (const auto& term : split(value, ',')) {
                const auto parts = split(term, '.');
                if (!schema.find(parts[0])) {
                    if (parts[0].empty())
                        return std::unexpected(
                            TableError{400, "PGRST100", "failed to parse order (" + value + ")", "", ""});
                    return std::unexpected(unknownColumn(schema, parts[0]));
                }
                bool descending = false;
                for (std::size_t i = 1; i < parts.size(); ++i) {
                    if (parts[i] == "desc") {
                        descending = true;
                    } else if (parts[i] == "asc") {
                        descending = false;
                    } else if (parts[i] != "nullsfirst" && parts[i] != "nullslast") {
                        return std::unexpected(TableError{400, "PGRST100", "failed to parse order (" + value + ")",
                                                          "unexpected \"" + parts[i] + "\"", ""});
                    }
                }
                query.order.emplace_back(parts[0], descending);
            }
        } else if (key == "limit" || key == "offset") {
            const auto number = parseInteger(value);
            if (!number || *number < 0)
                return std::unexpected(
                    TableError{400, "PGRST100", "failed to parse " + key + " (" + value + ")", "", ""});
            (key == "limit" ? query.limit : query.offset) = number;
        } else if (key == "columns") {
            // Sent with inserts only; nothing to do for reads and deletes.
        } else {
            const ColumnType* type = schema.find(key);
            if (!type) return std::unexpected(unknownColumn(schema, key));
            if (!value.starts_with("eq."))
                return std::unexpected(TableError{400, "PGRST100", "failed to parse filter (" + value + ")",
                                                  "only the eq operator is supported", ""});
            const std::string operand = value.substr(3);
            if (*type == ColumnType::Integer && !parseInteger(operand))
                return std::unexpected(
                    TableError{400, "22P02", "invalid input syntax for type bigint: \"" + operand + "\"", "", ""});
            query.equals.emplace_back(key, operand);
        }
    }
    if (!selected)
        for (const auto& [name, type] : schema.columns) query.columns.push_back(name);
    return query;
}

}  // namespace kivora::services

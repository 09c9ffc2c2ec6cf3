#pragma once
// What the parts of the database service share: small helpers over statements and rows.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/storage/Database.hpp"

namespace vyra::saverows {

/// "?, ?, ?" for n values.
inline std::string marks(size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

/// The value of a column of a row, or null when the row has no such column.
inline const SqlValue* field(const SqlRow& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? nullptr : &it->second;
}

} // namespace vyra::saverows

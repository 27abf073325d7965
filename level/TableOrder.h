#pragma once

#include <cstddef>
#include <iterator>

namespace level {

// Whether every row of a table that is looked up by an enum stands at the
// place of its row's enum value (`key` names that member).
template <typename Table, typename Row, typename Enum>
constexpr bool rowsInEnumOrder(const Table& table, Enum Row::*key)
{
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (static_cast<std::size_t>(table[i].*key) != i)
            return false;
    return true;
}

} // namespace level

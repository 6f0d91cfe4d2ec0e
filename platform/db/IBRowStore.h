#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/db/IBColumn.h"

// The fetched rows of a result, held compactly: each row keeps its NULL
// flags as bits, its fixed-size values packed and its varying texts only as
// long as they are, and rows lie one after another in large blocks.
//
// Row layout: [NULL bits][end of each varying text, 16 bits][fixed values][varying texts]
class TIBRowStore {
public:
    // Takes the columns of the rows to come (filling in their index and
    // storedOffset) and drops every stored row. Throws Exception when such a
    // row cannot be stored.
    void SetColumns(std::vector<TIBColumn> columns);
    const std::vector<TIBColumn>& Columns() const noexcept { return columns_; }
    // Stores one row from a message laid out as the columns describe.
    void Append(const std::byte* message);
    // Drops every row and frees the blocks.
    void Clear();

    size_t Count() const noexcept { return rows_.size(); }
    const std::byte* Row(size_t index) const noexcept { return rows_[index]; }

    // A value of a stored row: empty and flagged when NULL; for Varying the
    // text's own bytes; for the other types their `length` bytes.
    bool IsNull(const std::byte* row, const TIBColumn& column) const noexcept;
    std::string_view Value(const std::byte* row, const TIBColumn& column) const noexcept;

    // Bytes the stored rows occupy (blocks and row index).
    size_t BytesHeld() const noexcept;

private:
    std::byte* Allocate(size_t size);
    size_t StoredSize(const std::byte* message) const noexcept;

    std::vector<TIBColumn> columns_;
    std::vector<const TIBColumn*> varying_;
    size_t nullBytes_ = 0;
    size_t fixedStart_ = 0;
    size_t varyingStart_ = 0;

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    size_t blockUsed_ = 0;
    std::vector<const std::byte*> rows_;
};

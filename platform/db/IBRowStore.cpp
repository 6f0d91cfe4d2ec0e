/*
 * Packs fetched rows into large blocks and reads their values back. SetColumns must come first: it
 * fixes the offsets that Append writes by and that IsNull and Value read by. Blocks are not moved
 * or resized once allocated, so row pointers hold until Clear or the next SetColumns.
 */
#include "platform/db/IBRowStore.h"

#include <cstdint>
#include <cstring>

#include "platform/sysutils/Exception.h"

namespace {

// Rows are carved from blocks of this size; a row never passes 64 KiB.
constexpr size_t BlockSize = 256 * 1024;

// Any nonzero flag counts as NULL.
int16_t NullFlag(const std::byte* message, const TIBColumn& column) {
    int16_t flag;
    std::memcpy(&flag, message + column.nullOffset, sizeof flag);
    return flag;
}

uint16_t ReadU16(const std::byte* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The length of a varying text in a message (its 16-bit length prefix).
uint16_t VaryingLength(const std::byte* message, const TIBColumn& column) {
    return ReadU16(message + column.messageOffset);
}

}  // namespace

// storedOffset has two meanings: a byte offset in the row for fixed types, and the ordinal among
// the varying columns for Varying. For a 4-byte Long, a Varying and a 2-byte Short, the NULL bits
// take 1 byte and the one end slot 2, so the Long lies at 3, the Short at 7 and the texts start at
// 9.
void TIBRowStore::SetColumns(std::vector<TIBColumn> columns) {
    Clear();
    columns_ = std::move(columns);
    varying_.clear();
    nullBytes_ = (columns_.size() + 7) / 8;
    size_t varyingCount = 0;
    for (const TIBColumn& column : columns_) varyingCount += column.type == TIBFieldType::Varying;
    fixedStart_ = nullBytes_ + 2 * varyingCount;
    size_t offset = fixedStart_;
    size_t varyingBytes = 0;
    for (unsigned i = 0; i < columns_.size(); ++i) {
        TIBColumn& column = columns_[i];
        column.index = i;
        if (column.type == TIBFieldType::Varying) {
            column.storedOffset = static_cast<unsigned>(varying_.size());
            // Points into columns_, which must not be resized or reassigned without rebuilding
            // this list.
            varying_.push_back(&column);
            varyingBytes += column.length;
        } else {
            column.storedOffset = static_cast<unsigned>(offset);
            offset += column.length;
        }
    }
    varyingStart_ = offset;
    // The ends of the varying texts are 16-bit offsets from the row's start.
    if (varyingStart_ + varyingBytes > UINT16_MAX)
        throw Exception("Строка результата запроса слишком длинная");
}

void TIBRowStore::Clear() {
    blocks_.clear();
    blockUsed_ = 0;
    rows_.clear();
    rows_.shrink_to_fit();
}

// Must count exactly what Append writes: the fixed part plus the texts that are not NULL.
size_t TIBRowStore::StoredSize(const std::byte* message) const noexcept {
    size_t size = varyingStart_;
    for (const TIBColumn* column : varying_)
        if (!NullFlag(message, *column)) size += VaryingLength(message, *column);
    return size;
}

std::byte* TIBRowStore::Allocate(size_t size) {
    // A row is not split between blocks; when it does not fit, the rest of the current block stays
    // unused.
    if (blocks_.empty() || blockUsed_ + size > BlockSize) {
        // Not zeroed: Append writes every byte of the rows it carves out.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(BlockSize));
        blockUsed_ = 0;
    }
    std::byte* at = blocks_.back().get() + blockUsed_;
    blockUsed_ += size;
    return at;
}

void TIBRowStore::Append(const std::byte* message) {
    std::byte* row = Allocate(StoredSize(message));
    // Clears the NULL bits, which are only switched on below, and leaves zeros in the place of
    // NULL fixed values.
    std::memset(row, 0, varyingStart_);
    for (const TIBColumn& column : columns_) {
        bool null = NullFlag(message, column) != 0;
        if (null) row[column.index / 8] |= std::byte(1u << (column.index % 8));
        if (column.type != TIBFieldType::Varying && !null)
            std::memcpy(row + column.storedOffset, message + column.messageOffset, column.length);
    }
    auto end = static_cast<uint16_t>(varyingStart_);
    for (const TIBColumn* column : varying_) {
        if (!NullFlag(message, *column)) {
            uint16_t length = VaryingLength(message, *column);
            std::memcpy(row + end, message + column->messageOffset + 2, length);
            end = static_cast<uint16_t>(end + length);
        }
        // Written for a NULL text as well, because the next text begins where this one ends. With
        // three varying columns alone the texts start at 7, so "ab", NULL and "c" store the ends
        // 9, 9 and 10.
        std::memcpy(row + nullBytes_ + 2 * column->storedOffset, &end, sizeof end);
    }
    rows_.push_back(row);
}

bool TIBRowStore::IsNull(const std::byte* row, const TIBColumn& column) const noexcept {
    return (row[column.index / 8] & std::byte(1u << (column.index % 8))) != std::byte(0);
}

std::string_view TIBRowStore::Value(const std::byte* row, const TIBColumn& column) const noexcept {
    const char* bytes = reinterpret_cast<const char*>(row);
    if (IsNull(row, column)) return {};
    if (column.type != TIBFieldType::Varying) return {bytes + column.storedOffset, column.length};
    size_t slot = nullBytes_ + 2 * column.storedOffset;
    // The first text has no slot before it and begins right after the fixed values.
    size_t begin = column.storedOffset == 0 ? varyingStart_ : ReadU16(row + slot - 2);
    return {bytes + begin, ReadU16(row + slot) - begin};
}

// Counts whole blocks and reserved capacity, including the parts not yet filled.
size_t TIBRowStore::BytesHeld() const noexcept {
    return blocks_.size() * BlockSize + blocks_.capacity() * sizeof(blocks_[0]) +
           rows_.capacity() * sizeof(const std::byte*);
}

#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QString>

#include "runtime/core/value.h"
#include "runtime/dw/dataobject.h"

namespace rt::dwcell {

// A value made to fit a column: numbers into numeric columns (a fraction into a long column is
// truncated toward zero, a decimal rounded to the column's scale), dates and times into their
// columns, anything into a char column as its text. A value that does not fit (text that is not
// a date into a date column, a number out of range) is nullopt with a Spanish message.
std::optional<Value> convert(const ColumnType& t, const Value& v, QString* error);
// Text typed or written for a column: "" is null except in char columns.
std::optional<Value> fromText(const ColumnType& t, const QString& text, QString* error);
// An `.initial` value: none (EMPTY) or "null" give null, "today" the current date (date columns).
std::optional<Value> initialValue(const ColumnType& t, const QString& text, QString* error);

} // namespace rt::dwcell

namespace rt {

// The cells of one column for every row slot: 8 bytes and a null flag per cell; text kept as
// UTF-8 in one arena (offset and length in the cell), so a million rows are a few vectors
// rather than a million heap blocks. Rows are addressed by slot id, which never moves while the
// row lives; buffers hold slot ids, so moving or sorting rows never copies a cell.
class ColumnStore {
public:
    explicit ColumnStore(ColumnType t) : type_(t) {}

    const ColumnType& type() const { return type_; }
    void resize(size_t n);
    // One more slot, null: a retrieve adds a row at a time.
    void grow() {
        cells_.push_back(0);
        null_.push_back(1);
    }
    size_t size() const { return null_.size(); }
    bool isNull(uint32_t id) const { return null_[id] != 0; }
    Value get(uint32_t id) const;
    // `v` must already be of the column's kind (dwcell::convert).
    void set(uint32_t id, const Value& v);
    void setNull(uint32_t id) { null_[id] = 1; }
    // Fast paths of a retrieve, no conversion.
    void setRaw(uint32_t id, int64_t cell) {
        cells_[id] = cell;
        null_[id] = 0;
    }
    void setUtf8(uint32_t id, const char* data, size_t len);
    void setDouble(uint32_t id, double d);
    // Nulls first; text by code points.
    int compare(uint32_t a, uint32_t b) const;
    bool equal(uint32_t a, uint32_t b) const { return compare(a, b) == 0; }
    void copyCell(uint32_t to, const ColumnStore& from, uint32_t fromId);
    void clear();
    size_t bytes() const;

    // Raw access for hot loops (find, sort): the cell as stored.
    int64_t raw(uint32_t id) const { return cells_[id]; }
    std::string_view text(uint32_t id) const {
        const uint64_t c = uint64_t(cells_[id]);
        if ((c & kLongText) != kLongText)
            return std::string_view(arena_.data() + (c >> 24), c & kLongText);
        uint64_t n = 0;
        std::memcpy(&n, arena_.data() + (c >> 24), sizeof n);
        return std::string_view(arena_.data() + (c >> 24) + sizeof n, n);
    }
    // Read-ahead hints for scans that visit slots out of order (a sorted buffer): the cell, and
    // once it has arrived the text it points to.
    void prefetch(uint32_t id) const {
        touch(cells_.data() + id);
        touch(null_.data() + id);
    }
    void prefetchText(uint32_t id) const {
        if (type_.kind == ColumnKind::Char || type_.kind == ColumnKind::Blob)
            touch(arena_.data() + (uint64_t(cells_[id]) >> 24));
    }

private:
    // A hint alone counts as no effect, and a loop of hints would be dropped whole.
    static void touch(const void* p) {
        __builtin_prefetch(p);
        asm volatile("" : : "r"(p));
    }

    // Text (and blob) cells: the arena offset in the high bits, the length in the low 24; a
    // length of kLongText or more is kept in the arena in front of the bytes.
    static constexpr uint64_t kLongText = 0xFFFFFF;

    ColumnType type_;
    std::vector<int64_t> cells_;
    std::vector<uint8_t> null_;
    std::string arena_;
};

enum class RowStatus : uint8_t { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

// Every row of a data store (and of the stores sharing its data): the cells, the status and
// modified flags per row, the values as retrieved for rows changed since, and the three buffers.
struct RowStore {
    explicit RowStore(const std::vector<DwColumn>& cols);

    std::vector<ColumnStore> columns;
    std::vector<uint8_t> status;    // RowStatus per slot
    std::vector<uint8_t> selected;  // highlight per slot
    std::vector<uint64_t> modified; // column flags, `words` per slot
    int words = 1;
    // Values as they came from the database, kept from the first change of a retrieved row on:
    // the WHERE of an update names them.
    std::unordered_map<uint32_t, std::vector<Value>> originals;
    std::vector<uint32_t> freeIds;
    std::vector<uint32_t> primary, filter, deleted;
    quint64 version = 1;

    uint32_t allocate();
    void release(uint32_t id);
    // A row of status new: the database has not got it, so there is nothing to delete there.
    bool neverWritten(uint32_t id) const {
        const auto s = RowStatus(status[id]);
        return s == RowStatus::New || s == RowStatus::NewModified;
    }
    // Frees a deleted row that was never written; false (nothing done) for one the database
    // holds, which belongs in the delete buffer.
    bool releaseIfNeverWritten(uint32_t id) {
        if (!neverWritten(id))
            return false;
        release(id);
        return true;
    }
    void clear();
    size_t slotCount() const { return status.size(); }
    void reserve(size_t n);

    bool isModified(uint32_t id, int col) const { // col 0-based
        return (modified[size_t(id) * words + size_t(col / 64)] >> (col % 64)) & 1;
    }
    void setModified(uint32_t id, int col, bool on) {
        uint64_t& w = modified[size_t(id) * words + size_t(col / 64)];
        const uint64_t bit = uint64_t(1) << (col % 64);
        w = on ? (w | bit) : (w & ~bit);
    }
    void clearModified(uint32_t id) {
        std::fill_n(modified.begin() + size_t(id) * words, words, 0);
    }
    bool anyModified(uint32_t id) const {
        for (int i = 0; i < words; ++i)
            if (modified[size_t(id) * words + i])
                return true;
        return false;
    }
    // Keeps the retrieved values of a row before its first change.
    void keepOriginal(uint32_t id);
    size_t bytes() const;
};

} // namespace rt

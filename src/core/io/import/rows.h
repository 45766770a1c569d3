// The data rows of an export: each line split into its fields, the chosen columns read as
// numbers and checked, the rows kept after thinning, then converted to s, °C and mW.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/import/columns.h"
#include "core/io/import/layout.h"

// "name:line: ", the start of a message about one line of an export.
std::string where(const std::string& name, std::size_t lineNumber);
// 20001 -> "20,001", for messages.
std::string withThousands(long long n);

// The rows of the chosen columns, read one line at a time. Lines of another kind after
// the last data row (a trailer such as "!&indium") are left out and counted; such a line
// followed by more data rows is refused.
class RowReader {
public:
    RowReader(const Layout& layout, char decimal, const std::array<int, 4>& column,
              const std::vector<ColumnName>& names, const std::string& name, int every, const Units& units)
        : layout_(layout), decimal_(decimal), column_(column), names_(names), name_(name), every_(every),
          units_(units)
    {
        // The used fields are read from left to right, so that a refusal names the first
        // field that cannot be read; a reference read from the sample's column is a copy.
        order_ = {kTime, kSample, kReference, kSignal};
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return column[a] < column[b]; });
        if (column[kReference] == column[kSample])
            std::stable_sort(order_.begin(), order_.end(),
                             [](int a, int b) { return a != kReference && b == kReference; });
    }

    // Reads one line; a refusal (its message naming the export and the line) when it
    // cannot be read.
    std::optional<Refusal> add(std::string_view line, std::size_t lineNumber);
    // After the last line: the time steps checked over the rows stored.
    std::optional<Refusal> finish() const;

    std::array<std::vector<Value>, 4> values;
    std::vector<std::size_t> lineOf;  // the line of each stored row
    long long kept = 0;            // rows after dropping the sentinels
    long long stored = 0;          // rows kept after thinning, stored or beyond the capacity
    std::size_t overflowLine = 0;  // the line of the first row beyond the capacity
    int32_t sentinels = 0;
    int32_t trailing = 0;          // lines of another kind after the last data row
    std::string trailerName;       // the name a trailer line "!&name" gives

private:
    std::optional<Refusal> parse(std::string_view line, std::size_t lineNumber, std::array<Value, 4>& row);
    std::optional<Refusal> checkRow(const std::array<Value, 4>& row, std::size_t lineNumber);

    const Layout& layout_;
    char decimal_;
    const std::array<int, 4>& column_;
    const std::vector<ColumnName>& names_;
    const std::string& name_;
    int every_;
    const Units& units_;
    std::array<int, 4> order_{};
    std::vector<std::string_view> fields_;
    std::optional<Refusal> pending_;  // the first line of another kind, refused if data follow
    bool anyRow_ = false;
    double lastTime_ = 0, lastButOneTime_ = 0;  // of the last two rows read
    std::size_t lastLine_ = 0;
};

// The rows in s, °C and mW (or µV, or °C for a temperature difference).
void convertUnits(std::array<std::vector<Value>, 4>& values, const Units& units, const Value& mass,
                  bool invert);

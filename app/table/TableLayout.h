// The periodic table's layout data and colour palette, as PTable copies them
// into TabeDataArray and ImagesCloers at start. Plain data with no engine
// dependency, so tests and benchmarks read it without a scene.
//
// Data row 18 * gridRow + gridColumn describes one grid position, grid rows
// 0 to 8 and columns 0 to 17; the last row (162) is a spare that the grid
// never reads. Columns: colour id ("0".."10", the palette index), chemical
// symbol ("Null" for a series placeholder), atomic number (the range text
// "57-71" or "89-103" for a placeholder). An empty position is "EEE" in all
// three columns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ptable {

inline constexpr int kGridRows = 9;
inline constexpr int kGridColumns = 18;
inline constexpr std::size_t kLayoutRowCount = kGridRows * kGridColumns + 1;  // with the spare
inline constexpr std::size_t kLayoutColumnCount = 3;
inline constexpr std::size_t kPaletteSize = 11;

// The texts that mark an empty position and a series placeholder.
inline constexpr std::string_view kEmptyMark = "EEE";
inline constexpr std::string_view kPlaceholderMark = "Null";

using LayoutRow = std::array<std::string_view, kLayoutColumnCount>;
extern const std::array<LayoutRow, kLayoutRowCount> kTableLayout;

// Red, green, blue, alpha, 0 to 255; indexed by the colour id of a layout row.
using PaletteColor = std::array<std::uint8_t, 4>;
extern const std::array<PaletteColor, kPaletteSize> kTablePalette;

}  // namespace ptable

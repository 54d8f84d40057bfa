#pragma once
// A collection state filled from an image as File/Open fills it, and the level list's lines.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/collection_state.h"

// Fills s as Open does: format and geometry (decide_format on "levels.ztv" or "levels.dat"), the
// image plus one spare zero byte, its size; then decodes the levels and marks the collection loaded
// (not modified). Returns the level list's lines.
std::vector<std::string> load_into(CollectionState& s, const std::vector<uint8_t>& image, FileFormat format);

// decode_levels, and the level list's line of each level decoded whole, as the list shows it
// (level_list_line(number, title)); lines of an earlier decoding are replaced. False when memory
// runs out; the records and lines made until then stay.
bool decode_with_lines(CollectionState& s, std::vector<std::string>& lines);

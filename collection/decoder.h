#pragma once
// Decoding the collection image into level records and the level list's lines.

#include <string>
#include <vector>

#include "collection/collectionstate.h"

// The level list line of level n: padleft(n, 3, "0") + " " + title (title bytes kept as bytes).
std::string level_list_line(int32_t n, const std::string& title);

// Builds one record per whole record into s.levels (which the caller has emptied) and one line
// per level into lines. Returns false only when memory runs out; the records made so far stay.
bool decode_levels(CollectionState& s, std::vector<std::string>& lines);

// The diagnostic dumps of level n (1-based), UTF-8. The ztv one never reads at or past
// collection_size: the dump simply ends with the image's last byte.
std::string classic_infotext(const CollectionState& s, int32_t n);
std::string ztv_infotext(const CollectionState& s, int32_t n);

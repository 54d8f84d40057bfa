#pragma once
// Decoding the collection image into level records and the level list's lines.

#include <string>
#include <vector>

#include "collection/collection_state.h"

// The level list line of level n: pad_left(n, 3, "0") + " " + title (title bytes kept as bytes).
std::string level_list_line(int32_t n, const std::string& title);

// Builds one record per whole record into s.levels (which the caller has emptied). The level list
// makes each line from its record when shown (level_list_line(n, title)); listed is the number of
// levels decoded whole, whose lines it may show. Returns false only when memory runs out; the
// records made so far stay.
bool decode_levels(CollectionState& s, int32_t& listed);

// The diagnostic dump of level n (1-based) from the image as it is now, UTF-8: the classic or the
// ztv layout by the format. The ztv one never reads at or past collection_size: the dump simply
// ends with the image's last byte. Empty when n names no level.
std::string level_dump(const CollectionState& s, int32_t n);

// The info_text of levels[index]. Dumps are made when first asked for, not at decoding (they would
// take many times the file's size for a large collection), and then kept in the record.
const std::string& level_info_text(CollectionState& s, int32_t index);

// Every writer of level n's record calls this first: the dumps that show any of its bytes (its
// own, and in a ztv collection those of the levels whose windows reach into it) are made now, so
// they show the bytes as the decoder read them.
void keep_dumps_before_writing(CollectionState& s, int32_t n);

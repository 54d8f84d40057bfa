/*
 * Writes level properties to the level's record and to its info bytes in the collection image, and
 * marks the collection as modified. Each writer asks writable first and returns false with nothing
 * changed when no level is loaded or the index names none. Records are indexed from 0 but
 * LevelBytes counts from 1, hence index + 1.
 */
#include "editor/properties.h"

#include <array>

#include "collection/record_address.h"
#include "collection/record_layout.h"
#include "collection/text_util.h"
#include "editor/painting.h"

namespace {

// Every shown level takes its properties, one without cells too: only painting needs cells.
bool writable(const CollectionState& coll, int32_t index) { return coll.level_loaded && level_is_shown(coll, index); }

}  // namespace

bool write_title(CollectionState& coll, int32_t index, const std::string& text, std::string& trimmed) {
    if (!writable(coll, index)) return false;
    trimmed = trim_codes(text);
    // The padding fills the rest of the field with spaces, so a shorter title leaves no letters of
    // the old one behind.
    const std::string padded = pad_right(trimmed, 30, " ").substr(0, kTitleLength);
    LevelBytes bytes(coll, index + 1);
    std::array<uint8_t*, kTitleLength> at{};
    // Every address is fetched before anything is stored, so an exception here leaves both the
    // record and the old title bytes as they were.
    for (int32_t i = 0; i < kTitleLength; ++i) at[size_t(i)] = &bytes.info(kTitleOffset + i);
    coll.levels[size_t(index)].title = trimmed;
    for (int32_t i = 0; i < kTitleLength; ++i) *at[size_t(i)] = uint8_t(padded[size_t(i)]);
    coll.collection_modified = true;
    return true;
}

bool write_gravity(CollectionState& coll, int32_t index, bool gravity_ticked, bool freeze_ticked) {
    if (!writable(coll, index)) return false;
    coll.collection_modified = true;
    LevelRecord& lv = coll.levels[size_t(index)];
    lv.gravity = gravity_ticked;
    lv.freeze_zonks = freeze_ticked;
    // Only the gravity byte is written here, although the record takes both ticks; the freeze byte
    // is written by write_freeze_zonks.
    LevelBytes(coll, index + 1).info(kGravityOffset) = uint8_t(select_value(gravity_ticked, kGravityOn, 0));
    return true;
}

bool write_freeze_zonks(CollectionState& coll, int32_t index, bool ticked) {
    if (!writable(coll, index)) return false;
    coll.collection_modified = true;
    coll.levels[size_t(index)].freeze_zonks = ticked;
    LevelBytes(coll, index + 1).info(kFreezeZonksOffset) = uint8_t(select_value(ticked, kFreezeZonksOn, 0));
    return true;
}

bool write_infotrons_needed(CollectionState& coll, int32_t index, const std::string& text, int32_t& n) {
    if (!writable(coll, index)) return false;
    n = trimmed_to_int(text);
    coll.levels[size_t(index)].infotrons_needed = n;
    // The record keeps the whole number while the byte takes its low eight bits: 300 is stored as
    // 44.
    LevelBytes(coll, index + 1).info(kInfotronsNeededOffset) = uint8_t(uint32_t(n) & 0xFFu);
    coll.collection_modified = true;
    return true;
}

bool write_all_box(CollectionState& coll, int32_t index, bool ticked) {
    if (!writable(coll, index)) return false;
    // Unticking stores no number; the count then comes from the text of the needed edit.
    if (ticked) {
        LevelRecord& lv = coll.levels[size_t(index)];
        lv.infotrons_needed = 0;
        LevelBytes(coll, index + 1).info(kInfotronsNeededOffset) = uint8_t(uint32_t(lv.infotrons_needed) & 0xFFu);
    }
    coll.collection_modified = true;
    return true;
}

/*
 * Fills the state with a new set of walled levels and, separately, finds an unused file name. The
 * builder installs geometry, image and size before it writes levels through LevelBytes, which
 * checks against them. The name search creates nothing.
 */
#include "collection/new_collection.h"

#include <sys/stat.h>

#include "collection/record_address.h"
#include "collection/record_layout.h"
#include "collection/text_util.h"
#include "collection/tile_codes.h"

void build_new_collection(CollectionState& s) {
    // Allocated before s changes, so running out of memory here leaves it untouched.
    std::vector<uint8_t> image(size_t(kNewCollectionBytes) + 1, 0);

    s.set_geometry(FileFormat::korbalux, kClassicRows, kClassicColumns, kClassicRecordLength);
    s.collection_buf.swap(image);
    s.collection_size = kNewCollectionBytes;

    for (int32_t n = 1; n <= kNewCollectionLevels; ++n) {
        LevelBytes lv(s, n);
        for (int32_t r = 0; r < s.level_rows; ++r)
            for (int32_t c = 0; c < s.level_cols; ++c)
                if (r == 0 || r == s.level_rows - 1 || c == 0 || c == s.level_cols - 1) lv.tile(r, c) = kHardware;
        lv.tile(1, 1) = kMerphy;
        lv.tile(1, 2) = kExit;
        // The loop below reads exactly 23 characters: "Quarvel Level 7" has 15, so 8 blanks
        // follow.
        const std::string title = pad_right("Quarvel Level " + std::to_string(n), kTitleLength, " ");
        for (int32_t k = 0; k < kTitleLength; ++k) lv.info(kTitleOffset + k) = uint8_t(title[size_t(k)]);
        lv.info(kInfotronsNeededOffset) = 1;
    }
}

std::string free_new_name(const std::string& folder) {
    auto taken = [&](const std::string& name) {
        const std::string path = folder.empty() ? name : folder + "/" + name;
        struct stat st {};
        // Any failed stat, not just a missing file, counts as free.
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    std::string name = "NewLevel.dat";
    for (int n = 1; taken(name); ++n) name = "NewLevel" + std::to_string(n) + ".dat";
    return name;
}

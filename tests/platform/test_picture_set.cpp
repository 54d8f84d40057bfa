// Named pictures: lookup without regard to case, cutting into patterns.
#include <gtest/gtest.h>

#include "platform/picture_set.h"

namespace {

// Checks how many patterns a picture is cut into, and how PictureSet finds its items by name. The
// helper builds an item from a name and sizes; add then places it in the set, where its index
// follows the order of adding.
PictureItem picture(const std::string& name, int32_t w, int32_t h, int32_t pw, int32_t ph) {
    PictureItem item;
    item.name = name;
    item.width = w;
    item.height = h;
    item.pattern_width = pw;
    item.pattern_height = ph;
    return item;
}

}  // namespace

TEST(PictureItem, pattern_count) {
    struct Case {
        const char* what;
        int32_t w, h, pw, ph, frames;
    };
    // Whole columns times whole rows: 40 x 20 in 16 x 16 gives 2 x 1 = 2, and 15 x 32 gives 0 x 2
    // = 0. A pattern side of 0 stands for the picture's whole side, so 48 x 16 with only the width
    // 16 gives 3 x 1 = 3.
    for (Case c : {
             Case{"electron: 5 to a row, 6 rows", 80, 96, 16, 16, 30},
             Case{"one tile", 16, 16, 16, 16, 1},
             Case{"no pattern size: the whole picture", 16, 16, 0, 0, 1},
             Case{"no pattern size, odd size", 13, 13, 0, 0, 1},
             Case{"smaller than one pattern", 15, 15, 16, 16, 0},
             Case{"narrower than one pattern", 15, 32, 16, 16, 0},
             Case{"partial patterns are dropped", 40, 20, 16, 16, 2},
             Case{"only the width given", 48, 16, 16, 0, 3},
             Case{"empty picture", 0, 0, 0, 0, 0},
         }) {
        EXPECT_EQ(picture("p", c.w, c.h, c.pw, c.ph).pattern_count(), c.frames) << c.what;
    }
}

TEST(PictureItem, LookupIgnoresCaseAndKeepsAddresses) {
    PictureSet list;
    PictureItem& pom0 = list.add(picture("pom0", 16, 16, 16, 16));
    list.add(picture("POM1", 16, 16, 16, 16));
    for (int i = 0; i < 100; ++i) list.add(picture("extra" + std::to_string(i), 16, 16, 0, 0));
    // pom0 and POM1 take 0 and 1, the extras 2 to 101, so this one gets index 102 and the count
    // becomes 103.
    list.add(picture("pomj", 80, 96, 16, 16));

    EXPECT_EQ(&list.find("pom0"), &pom0);  // still the same object after many more were added
    EXPECT_EQ(list.find("pom1").name, "POM1");
    EXPECT_EQ(list.find("Pom1").index, 1);
    EXPECT_EQ(list.find("POMJ").pattern_count(), 30);
    EXPECT_EQ(list.find("pomj").index, 102);
    EXPECT_EQ(list.count(), 103);
    EXPECT_EQ(&list[102], &list.find("pomj"));
    // The whole name has to match: neither a prefix nor a trailing blank is forgiven.
    EXPECT_EQ(list.find_or_null("pom"), nullptr);
    EXPECT_EQ(list.find_or_null("pom1 "), nullptr);
}

TEST(PictureItem, TheFirstItemOfANameWins) {
    PictureSet list;
    list.add(picture("Rectangle", 14, 14, 0, 0));
    // A name that differs only in case is still added and keeps its own index, but only the index
    // operator reaches it.
    list.add(picture("RECTANGLE", 16, 16, 0, 0));
    EXPECT_EQ(list.find("rectangle").index, 0);
    EXPECT_EQ(list[1].index, 1);
}

TEST(PictureItem, AMissingNameFailsWithTheNameAsAsked) {
    PictureSet list;
    list.add(picture("pom0", 16, 16, 16, 16));
    try {
        list.find("PomX");
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no error";
    } catch (const PictureNotFound& e) {
        EXPECT_STREQ(e.what(), "Image 'PomX' not found");
    }
}

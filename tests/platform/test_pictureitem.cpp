// Named pictures: lookup without regard to case, cutting into patterns.
#include <gtest/gtest.h>

#include "platform/pictureitem.h"

namespace {

// Tests pattern counting on single items, then name lookup in a TPictureCollection filled through
// Add. Items are built by the helper with no index set; the tests expect the position in the
// collection as Index once they are added.
TPictureCollectionItem picture(const std::string& name, int32_t w, int32_t h, int32_t pw, int32_t ph) {
    TPictureCollectionItem item;
    item.Name = name;
    item.Width = w;
    item.Height = h;
    item.PatternWidth = pw;
    item.PatternHeight = ph;
    return item;
}

}  // namespace

TEST(PictureItem, PatternCount) {
    struct Case {
        const char* what;
        int32_t w, h, pw, ph, frames;
    };
    // The count is columns times rows, each rounded down: 80 x 96 in 16 x 16 is 5 x 6 = 30, while
    // 15 x 15 is 0 x 0 = 0. With no pattern size the picture is one pattern, 13 x 13 included, but
    // an empty picture has none.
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
        EXPECT_EQ(picture("p", c.w, c.h, c.pw, c.ph).PatternCount(), c.frames) << c.what;
    }
}

TEST(PictureItem, LookupIgnoresCaseAndKeepsAddresses) {
    TPictureCollection list;
    // The reference is held while 102 more items go in, so storage that moves its items when it
    // grows would break the address check below.
    TPictureCollectionItem& pom0 = list.Add(picture("pom0", 16, 16, 16, 16));
    list.Add(picture("POM1", 16, 16, 16, 16));
    for (int i = 0; i < 100; ++i) list.Add(picture("extra" + std::to_string(i), 16, 16, 0, 0));
    list.Add(picture("pomj", 80, 96, 16, 16));

    EXPECT_EQ(&list.Find("pom0"), &pom0);  // still the same object after many more were added
    EXPECT_EQ(list.Find("pom1").Name, "POM1");
    EXPECT_EQ(list.Find("Pom1").Index, 1);
    EXPECT_EQ(list.Find("POMJ").PatternCount(), 30);
    EXPECT_EQ(list.Find("pomj").Index, 102);
    EXPECT_EQ(list.Count(), 103);
    EXPECT_EQ(&list[102], &list.Find("pomj"));
    // FindOrNull reports a miss as null, where Find throws. "pom" begins several stored names and
    // still finds none of them.
    EXPECT_EQ(list.FindOrNull("pom"), nullptr);
    EXPECT_EQ(list.FindOrNull("pom1 "), nullptr);
}

TEST(PictureItem, TheFirstItemOfANameWins) {
    TPictureCollection list;
    list.Add(picture("Rectangle", 14, 14, 0, 0));
    // Adding a duplicate neither fails nor replaces the earlier item: both stay, at 0 and 1, and
    // Find returns the one at 0.
    list.Add(picture("RECTANGLE", 16, 16, 0, 0));
    EXPECT_EQ(list.Find("rectangle").Index, 0);
    EXPECT_EQ(list[1].Index, 1);
}

TEST(PictureItem, AMissingNameFailsWithTheNameAsAsked) {
    TPictureCollection list;
    list.Add(picture("pom0", 16, 16, 16, 16));
    try {
        list.Find("PomX");
        FAIL() << "no error";
    } catch (const EImageNotFound& e) {
        // The message carries the name with the capitals of the request, so case folding for the
        // search must not leak into it.
        EXPECT_STREQ(e.what(), "Image 'PomX' not found");
    }
}

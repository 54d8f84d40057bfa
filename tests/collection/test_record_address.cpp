// A level's byte addresses follow the geometry the collection was opened with, whatever the
// format byte says later (Close sets it to none before it may still stop).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "collection/collection_state.h"
#include "collection/record_address.h"

namespace {

TEST(RecordAddress, TheHeaderIsFixedWhenTheGeometryIsDecided) {
    struct Case {
        FileFormat format;
        int32_t rows, cols;
        FileFormat later_format;
        int32_t tile_2_3_of_level_2;  // file offset, worked out by hand
        int32_t info_31_of_level_1;
    };
    const Case cases[] = {
        // ztv 10 x 12: records of 216 bytes, 20 header bytes; level 2 starts at 216.
        {FileFormat::ztv, 10, 12, FileFormat::none, 216 + 20 + 2 * 12 + 3, 20 + 120 + 31},
        {FileFormat::ztv, 10, 12, FileFormat::korbalux, 263, 171},
        // classic 24 x 60: records of 1536 bytes, no header.
        {FileFormat::korbalux, 24, 60, FileFormat::none, 1536 + 2 * 60 + 3, 1440 + 31},
        {FileFormat::korbalux, 24, 60, FileFormat::ztv, 1659, 1471},
    };
    for (const Case& c : cases) {
        CollectionState s;
        const int32_t size = c.rows * c.cols + 96;
        s.set_geometry(c.format, c.rows, c.cols, size);
        s.collection_buf.assign(size_t(2 * size) + 1, 0);
        s.collection_size = 2 * size;
        s.file_format = c.later_format;
        SCOPED_TRACE(int(c.format) * 10 + int(c.later_format));
        EXPECT_EQ(s.header_length(), c.format == FileFormat::ztv ? 20 : 0);
        EXPECT_EQ(&LevelBytes(s, 2).tile(2, 3) - s.collection_buf.data(), c.tile_2_3_of_level_2);
        EXPECT_EQ(&LevelBytes(s, 1).info(31) - s.collection_buf.data(), c.info_31_of_level_1);
    }
}

}  // namespace

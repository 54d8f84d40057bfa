#pragma once
// Where each fact lies in a level's record, for both formats. A record is an optional header,
// then rows x cols tile codes row after row, then the info block; every reader and writer takes
// its offsets from here.

#include <cstdint>

// Only a ztv record has a header. It repeats the level's geometry: the columns at byte 8, the rows
// at byte 10 (the first record's pair is the one the format is read from).
inline constexpr int32_t kZtvHeaderLength = 20;
inline constexpr int32_t kZtvColumnsByte = 8;
inline constexpr int32_t kZtvRowsByte = 10;

// A record is rows x cols + 96 bytes in both formats; the ztv header is taken from those 96, so a
// ztv info block holds 76 bytes.
inline constexpr int32_t kInfoBlockLength = 96;

// The classic format's one geometry.
inline constexpr int32_t kClassicRows = 24;
inline constexpr int32_t kClassicColumns = 60;
inline constexpr int32_t kClassicRecordLength = kClassicRows * kClassicColumns + kInfoBlockLength;
static_assert(kClassicRecordLength == 1536);

// Offsets inside the info block.
inline constexpr int32_t kGravityOffset = 4;
inline constexpr int32_t kTitleOffset = 6;
inline constexpr int32_t kTitleLength = 23;  // blank-padded, codes 0..32 trimmed when read
inline constexpr int32_t kFreezeZonksOffset = 29;
inline constexpr int32_t kInfotronsNeededOffset = 30;  // 0 means all of them
inline constexpr int32_t kPortTableOffset = 31;        // classic only

// The values a flag byte holds when set (any other value reads as not set). The same values
// stand in the info block and in a special-port entry.
inline constexpr uint8_t kGravityOn = 1;
inline constexpr uint8_t kFreezeZonksOn = 2;
inline constexpr uint8_t kFreezeEnemiesOn = 1;

// The special-port table: a count byte, then seven entries of six bytes.
inline constexpr int32_t kPortSlots = 7;
inline constexpr int32_t kPortEntryLength = 6;
inline constexpr int32_t kPortTableLength = 1 + kPortSlots * kPortEntryLength;
// Inside an entry: bytes 0 and 1 the cell's position (high byte first), then three flags; byte 5
// is never written.
inline constexpr int32_t kPortGravityByte = 2;
inline constexpr int32_t kPortFreezeZonksByte = 3;
inline constexpr int32_t kPortFreezeEnemiesByte = 4;
inline constexpr int32_t kPortSpareByte = 5;

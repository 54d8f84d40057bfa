#pragma once
// Level images built by our own code for the tests (no level file comes from anywhere else).
//
// Every level n of a fixture image differs from the others:
//   tile (row, col)     = fixture_tile(n, row, col)   (codes 0..40 except the special ports 13..16,
//                                                       so no level warns about them)
//   info 4 (gravity)    = n odd ? 1 : 0
//   info 6..28 (title)  = "Level n", blank-padded to 23 bytes
//   info 29 (freeze)    = n % 3 == 0 ? 2 : 0
//   info 30 (needed)    = n % 256
//   info 31 (ports)     = 0
//   every other info byte = fixture_info(n, k)        (the seven port slots too)
// A ztv image also carries the columns at file byte 8 and the rows at file byte 10 (and the same two
// bytes in every record's header).

#include <cstdint>
#include <string>
#include <vector>

#include "collection/record_address.h"

// The geometry of a classic (24 x 60) and a ztv (rows x cols) image.
LevelGeometry classic_geometry();
LevelGeometry ztv_geometry(int rows, int cols);

uint8_t fixture_tile(int n, int row, int col);
uint8_t fixture_info(int n, int k);
// "Level n" blank-padded to 23 bytes, as it stands in the record.
std::string fixture_title_bytes(int n);

// levels whole records, then extra_bytes bytes of a partial record (value 0x5A).
std::vector<uint8_t> make_classic_image(int levels, int extra_bytes = 0);
std::vector<uint8_t> make_ztv_image(int rows, int cols, int levels, int extra_bytes = 0);

// Bytes of level n (1-based) of an image, through the one addressing rule. Throws std::out_of_range
// when the address is outside the image.
void set_tile(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col, uint8_t code);
void set_info(std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k, uint8_t value);
uint8_t get_tile(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int row, int col);
uint8_t get_info(const std::vector<uint8_t>& image, const LevelGeometry& g, int n, int k);
// The 23 title bytes of level n (pad_right to 23 blanks; a longer title is cut).
void set_title(std::vector<uint8_t>& image, const LevelGeometry& g, int n, const std::string& title);

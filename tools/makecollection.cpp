// makecollection: writes a classic collection file built by our own code: the editor's new
// collection (111 bordered levels), with a field of base and a few zonks and infotrons in level 1
// so a screenshot of it shows more than the border.
//
//   makecollection PATH

#include <cstdio>
#include <string>

#include "collection/collection_state.h"
#include "collection/new_collection.h"
#include "collection/record_address.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecollection PATH\n");
        return 2;
    }
    CollectionState s;
    build_new_collection(s);
    LevelBytes first(s, 1);
    for (int r = 14; r <= 21; ++r)
        for (int c = 3; c <= 56; ++c) first.tile(r, c) = 2;  // base
    for (int c = 6; c <= 54; c += 6) first.tile(13, c) = 1;  // zonks on top of it
    for (int c = 9; c <= 51; c += 6) first.tile(17, c) = 4;  // infotrons inside it

    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const size_t n = size_t(s.collection_size);
    const bool ok = std::fwrite(s.collection_buf.data(), 1, n, f) == n;
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "makecollection: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// shotprobe: small questions about a screenshot, answered for the end-to-end test.
//
//   shotprobe field SHOT X0 Y0 X1 Y1 MINLEN
//     The top-most horizontal run of at least MINLEN white pixels inside the region (an empty
//     stretch of an edit box); prints the centre of the white area around it and its box,
//     "cx cy x0 y0 x1 y1" (inclusive corners).
//   shotprobe diff A B X0 Y0 X1 Y1
//     The box of the leftmost group of pixels that differ between two screenshots inside the
//     region; prints "x0 y0 x1 y1 cx cy" (inclusive corners, centre).
//   shotprobe colour SHOT X Y
//     The colour of one pixel, "#rrggbb".
// Regions are [X0, X1) x [Y0, Y1), clipped to the picture. Exit code 0 with an answer, 1 when
// there is none, 2 on bad arguments.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QImage load(const char* path) {
    const QImage img(QString::fromLocal8Bit(path));
    if (img.isNull()) return img;
    return img.convertToFormat(QImage::Format_RGB32);
}

struct Region {
    int x0, y0, x1, y1;
    void clip(const QImage& img) {
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
        x1 = std::min(img.width(), x1);
        y1 = std::min(img.height(), y1);
    }
};

Region region_of(char** argv) {
    return {std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
}

bool white(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

int field(const QImage& img, Region r, int minlen) {
    r.clip(img);
    for (int y = r.y0; y < r.y1; ++y) {
        int start = r.x0;
        for (int x = r.x0; x <= r.x1; ++x) {
            if (x < r.x1 && white(img, x, y)) continue;
            if (x - start >= minlen) {
                // The white area's height, taken near the run's right end, where no text stands.
                const int probe = x - 4;
                int top = y, bottom = y;
                while (top > 0 && white(img, probe, top - 1)) --top;
                while (bottom + 1 < img.height() && white(img, probe, bottom + 1)) ++bottom;
                std::printf("%d %d %d %d %d %d\n", (start + x - 1) / 2, (top + bottom) / 2, start, top, x - 1, bottom);
                return 0;
            }
            start = x + 1;
        }
    }
    std::fprintf(stderr, "shotprobe: no white run of %d pixels in the region\n", minlen);
    return 1;
}

// The leftmost cluster of differing pixels: columns that differ, until a gap of kGap columns
// without any difference. The box covers that cluster only, so a change further right (a label,
// a focus frame) does not pull it away from the thing that changed first.
int diff(const QImage& a, const QImage& b, Region r) {
    constexpr int kGap = 8;
    r.clip(a);
    r.clip(b);
    int x0 = -1, y0 = r.y1, x1 = -1, y1 = -1;
    for (int x = r.x0; x < r.x1; ++x) {
        bool column_differs = false;
        for (int y = r.y0; y < r.y1; ++y)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                column_differs = true;
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        if (column_differs) {
            if (x0 < 0) x0 = x;
            x1 = x;
        } else if (x0 >= 0 && x - x1 > kGap) {
            break;
        }
    }
    if (x0 < 0) {
        std::fprintf(stderr, "shotprobe: the screenshots do not differ in the region\n");
        return 1;
    }
    std::printf("%d %d %d %d %d %d\n", x0, y0, x1, y1, (x0 + x1) / 2, (y0 + y1) / 2);
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: shotprobe field SHOT X0 Y0 X1 Y1 MINLEN\n"
                 "       shotprobe diff A B X0 Y0 X1 Y1\n"
                 "       shotprobe colour SHOT X Y\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const char* what = argv[1];
    if (std::strcmp(what, "field") == 0 && argc == 8) {
        const QImage img = load(argv[2]);
        if (img.isNull()) return usage();
        return field(img, region_of(argv + 3), std::max(1, std::atoi(argv[7])));
    }
    if (std::strcmp(what, "diff") == 0 && argc == 8) {
        const QImage a = load(argv[2]);
        const QImage b = load(argv[3]);
        if (a.isNull() || b.isNull()) return usage();
        return diff(a, b, region_of(argv + 4));
    }
    if (std::strcmp(what, "colour") == 0 && argc == 5) {
        const QImage img = load(argv[2]);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height()) return usage();
        const QRgb p = img.pixel(x, y);
        std::printf("#%02x%02x%02x\n", qRed(p), qGreen(p), qBlue(p));
        return 0;
    }
    return usage();
}

// findglyph: finds a toolbar glyph (or a tile picture as the map shows it) in a screenshot and
// prints the centre of each place it stands, "x y" per line, top to bottom, left to right.
//
//   findglyph SHOT.png BUTTON [--all] [--run N] [--region X0 Y0 X1 Y1]
//
// BUTTON names a glyph as the window names its button ("palette_6", "group_tool" ...).
// A place matches when every opaque glyph pixel is the same in the screenshot; see-through pixels
// may be anything, and so may the glyph's black key pixels (a button draws its own face there).
// Only when nothing matches exactly does a tolerant search run (small colour differences, a few
// stray pixels), for a style that draws icons with a tint.
// --all prints every match (default: the first only); --run N keeps only places where the glyph
// stands N times side by side, 16 pixels apart, as neighbouring cells of the map do;
// --region limits the search to the places whose top-left lies in [X0, X1) x [Y0, Y1).
// Exit code 0 when something was found, 1 when nothing, 2 on bad arguments.

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "images/pictures.h"

namespace {

struct GlyphPixel {
    int x;
    int y;
    QRgb rgb;
};

struct Search {
    const QImage* shot = nullptr;
    std::vector<GlyphPixel> pixels;  // the pixels that must match
    int width = 16;
    int height = 16;
    int tolerance = 0;  // per colour channel
    int stray = 0;      // pixels allowed to differ beyond the tolerance
};

bool close_enough(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool matches_at(const Search& s, int x0, int y0) {
    if (x0 < 0 || y0 < 0 || x0 + s.width > s.shot->width() || y0 + s.height > s.shot->height()) return false;
    int misses = 0;
    for (const GlyphPixel& p : s.pixels) {
        const QRgb got = reinterpret_cast<const QRgb*>(s.shot->constScanLine(y0 + p.y))[x0 + p.x];
        if ((got & 0xFFFFFF) == (p.rgb & 0xFFFFFF)) continue;
        if (s.tolerance > 0 && close_enough(got, p.rgb, s.tolerance)) continue;
        if (++misses > s.stray) return false;
    }
    return true;
}

bool run_at(const Search& s, int x0, int y0, int run) {
    for (int k = 0; k < run; ++k)
        if (!matches_at(s, x0 + 16 * k, y0)) return false;
    return true;
}

struct Hit {
    int x;
    int y;
};

std::vector<Hit> find_all(const Search& s, int run, int rx0, int ry0, int rx1, int ry1, bool all) {
    std::vector<Hit> hits;
    const int xs = std::min(rx1, s.shot->width() - s.width + 1);
    const int ys = std::min(ry1, s.shot->height() - s.height + 1);
    for (int y = std::max(0, ry0); y < ys; ++y)
        for (int x = std::max(0, rx0); x < xs; ++x)
            if (run_at(s, x, y, run)) {
                hits.push_back({x + s.width / 2, y + s.height / 2});
                if (!all) return hits;
            }
    return hits;
}

int usage() {
    std::fprintf(stderr, "usage: findglyph SHOT.png BUTTON [--all] [--run N] [--region X0 Y0 X1 Y1]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    bool all = false;
    int run = 1;
    int rx0 = 0, ry0 = 0, rx1 = std::numeric_limits<int>::max(), ry1 = std::numeric_limits<int>::max();
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--run") == 0 && i + 1 < argc) {
            run = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--region") == 0 && i + 4 < argc) {
            rx0 = std::atoi(argv[++i]);
            ry0 = std::atoi(argv[++i]);
            rx1 = std::atoi(argv[++i]);
            ry1 = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }

    const QImage loaded(QString::fromLocal8Bit(argv[1]));
    if (loaded.isNull()) {
        std::fprintf(stderr, "findglyph: cannot read the screenshot %s\n", argv[1]);
        return 2;
    }
    const QImage shot = loaded.convertToFormat(QImage::Format_RGB32);
    const QImage glyph = button_glyph_image(QString::fromLatin1(argv[2])).convertToFormat(QImage::Format_ARGB32);
    if (glyph.isNull()) {
        std::fprintf(stderr, "findglyph: no glyph is named %s\n", argv[2]);
        return 2;
    }

    Search s;
    s.shot = &shot;
    s.width = glyph.width();
    s.height = glyph.height();
    // A palette glyph is a tile picture whose key pixels were made black.
    const bool palette = glyph_button_names().indexOf(QString::fromLatin1(argv[2])) < 41;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb p = glyph.pixel(x, y);
            if (qAlpha(p) < 255) continue;                 // see-through: the button's face shows
            if (palette && (p & 0xFFFFFF) == 0) continue;  // a key pixel
            s.pixels.push_back({x, y, p});
        }
    if (s.pixels.size() < 16) {
        std::fprintf(stderr, "findglyph: the glyph %s has too few pixels of its own to be found\n", argv[2]);
        return 2;
    }

    std::vector<Hit> hits = find_all(s, run, rx0, ry0, rx1, ry1, all);
    if (hits.empty()) {
        s.tolerance = 24;
        s.stray = int(s.pixels.size() / 20);
        hits = find_all(s, run, rx0, ry0, rx1, ry1, all);
        if (!hits.empty()) std::fprintf(stderr, "findglyph: %s found only by the tolerant match\n", argv[2]);
    }
    if (hits.empty()) {
        std::fprintf(stderr, "findglyph: %s is not in %s\n", argv[2], argv[1]);
        return 1;
    }
    for (const Hit& h : hits) std::printf("%d %d\n", h.x, h.y);
    return 0;
}

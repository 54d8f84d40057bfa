// The sprite engine's bookkeeping: ownership, draw order, lookup by position, frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/spriteengine.h"

namespace {

// A sprite that tells when it is freed, so ownership can be checked.
class Probe : public TtmpSprite {
public:
    // The parent goes straight to the base class, which attaches the sprite; the freed list is
    // kept as a pointer, so it has to outlive the probe.
    Probe(TSprite* parent, std::vector<std::string>* freed, std::string name)
        : TtmpSprite(parent), freed_(freed), name_(std::move(name)) {}
    // This body runs before the base class destructor, so a probe's name is logged ahead of
    // anything the base does while being destroyed.
    ~Probe() override { freed_->push_back(name_); }

private:
    std::vector<std::string>* freed_;
    std::string name_;
};

// Returns a copy, so a list taken here does not change when the parent's children do.
std::vector<TSprite*> draw_order(const TSprite& parent) { return parent.DrawList(); }

std::vector<TSprite*> add_order(const TSprite& parent) {
    std::vector<TSprite*> r;
    for (int32_t i = 0; i < parent.Count(); ++i) r.push_back(parent.Items(i));
    return r;
}

// The new sprite belongs to its parent, so a caller deletes the result only to take the sprite out
// early.
TtmpSprite* make(TSprite& parent, int32_t z, double x = 0, double y = 0) {
    auto* s = new TtmpSprite(&parent);
    s->SetPos(x, y);
    s->SetZ(z);
    return s;
}

}  // namespace

TEST(SpriteEngine, ChildrenKeptInAddOrderAndFreedWithTheirParent) {
    // Declared outside the block because the engine's destruction at the end of the block still
    // writes to it.
    std::vector<std::string> freed;
    {
        TDXSpriteEngine engine;
        auto* a = new Probe(&engine.Engine, &freed, "a");
        auto* b = new Probe(&engine.Engine, &freed, "b");
        // A grandchild of the root: the next check expects a and b alone, so Count and Items cover
        // direct children only.
        new Probe(a, &freed, "a.child");
        EXPECT_EQ(add_order(engine.Engine), (std::vector<TSprite*>{a, b}));
        EXPECT_EQ(a->Parent(), &engine.Engine);

        delete b;  // leaves its parent at once
        EXPECT_EQ(add_order(engine.Engine), (std::vector<TSprite*>{a}));
        EXPECT_EQ(draw_order(engine.Engine), (std::vector<TSprite*>{a}));
        EXPECT_EQ(freed, (std::vector<std::string>{"b"}));
    }
    // The root frees what is left, children of children included.
    ASSERT_EQ(freed.size(), 3u);
    // The three names are b, a and a.child. The order in which a and its child are freed is left
    // open; what counts is that the child goes exactly once.
    EXPECT_EQ(std::count(freed.begin(), freed.end(), "a.child"), 1);
}

TEST(SpriteEngine, ClearFreesEveryChildAndTheEngineIsUsableAfterwards) {
    std::vector<std::string> freed;
    TSpriteEngine root;
    for (int i = 0; i < 5; ++i) new Probe(&root, &freed, std::to_string(i));
    root.Clear();
    EXPECT_EQ(freed.size(), 5u);
    EXPECT_EQ(root.Count(), 0);
    EXPECT_TRUE(root.DrawList().empty());
    // The position lookup has to forget the freed sprites too, or it would hand back a dangling
    // pointer.
    EXPECT_EQ(root.FindFirstAt(0, 0), nullptr);

    auto* s = make(root, 3, 16, 32);
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.FindFirstAt(16, 32), s);
    EXPECT_EQ(draw_order(root), (std::vector<TSprite*>{s}));
}

TEST(SpriteEngine, DrawOrderIsByZWithTheNewestFirstAmongEqualZ) {
    TSpriteEngine root;
    auto* cell1 = make(root, 0);
    auto* cell2 = make(root, 0);
    auto* cursor = make(root, 100);
    auto* flood = make(root, 101);
    auto* cell3 = make(root, 0);
    auto* low = make(root, -5);
    auto* cursor2 = make(root, 100);
    // By z: -5 gives low, 0 gives the cells newest first (cell3, cell2, cell1), 100 gives cursor2
    // before cursor, and 101 gives flood.
    EXPECT_EQ(draw_order(root),
              (std::vector<TSprite*>{low, cell3, cell2, cell1, cursor2, cursor, flood}));
    // Add order is untouched by z.
    EXPECT_EQ(add_order(root), (std::vector<TSprite*>{cell1, cell2, cursor, flood, cell3, low, cursor2}));
}

TEST(SpriteEngine, ANewZPlacesTheSpriteBeforeEverySiblingOfThatZ) {
    TSpriteEngine root;
    auto* a = make(root, 0);
    auto* b = make(root, 100);
    auto* c = make(root, 100);
    ASSERT_EQ(draw_order(root), (std::vector<TSprite*>{a, c, b}));

    b->SetZ(0);  // the oldest sprite, now before a
    EXPECT_EQ(draw_order(root), (std::vector<TSprite*>{b, a, c}));
    // The z changes but the order does not: a leaves 0, where b was already ahead of it, and
    // enters 100 in front of c.
    a->SetZ(100);
    EXPECT_EQ(draw_order(root), (std::vector<TSprite*>{b, a, c}));
    // Passing through 7 makes the return to 100 a fresh arrival, so c overtakes a although its z
    // ends where it began.
    c->SetZ(7);
    c->SetZ(100);  // back to 100: before a now
    EXPECT_EQ(draw_order(root), (std::vector<TSprite*>{b, c, a}));
    // Setting the z it already has is not a new z: nothing moves.
    a->SetZ(100);
    EXPECT_EQ(draw_order(root), (std::vector<TSprite*>{b, c, a}));
    EXPECT_EQ(a->Z(), 100);
}

TEST(SpriteEngine, DrawListStaysRightWhenChangesAndReadsInterleave) {
    TSpriteEngine root;
    std::vector<TSprite*> cells;
    for (int i = 0; i < 50; ++i) cells.push_back(make(root, 0, i * 16.0, 0));
    (void)root.DrawList();
    // From here on the list has been read once, so additions, removals and z changes act on an
    // order that was already built.
    auto* cur = make(root, 100);
    delete cells[10];
    cells.erase(cells.begin() + 10);
    auto* late = make(root, 0);  // not yet sorted when it is removed again
    delete late;
    auto* z1 = make(root, 1);
    (void)root.DrawList();
    // z1 is at 1 already, so this later arrival must be drawn before it.
    cells[0]->SetZ(1);
    delete cur;

    std::vector<TSprite*> want;
    // The test compares before it decrements, so with 49 cells left the body sees 48 down to 1.
    // Index 0 is left out because that cell now has z 1.
    for (size_t i = cells.size(); i-- > 1;) want.push_back(cells[i]);
    want.push_back(cells[0]);
    want.push_back(z1);
    EXPECT_EQ(draw_order(root), want);
    // 50 cells plus cur, late and z1 make 53; one cell, late and cur were deleted.
    EXPECT_EQ(root.Count(), 50);
}

TEST(SpriteEngine, FindFirstAtGivesTheFirstInAddOrderAtThatExactPosition) {
    TSpriteEngine root;
    auto* cell = make(root, 0, 32, 48);
    auto* cursor = make(root, 100, 0, 0);
    EXPECT_EQ(root.FindFirstAt(0, 0), cursor);
    EXPECT_EQ(root.FindFirstAt(32, 48), cell);
    // The match has no tolerance: a difference in the seventh decimal is already another place.
    EXPECT_EQ(root.FindFirstAt(32.0000001, 48), nullptr);
    EXPECT_EQ(root.FindFirstAt(48, 32), nullptr);

    cursor->SetPos(32, 48);  // over the cell: the cell was added first
    EXPECT_EQ(root.FindFirstAt(32, 48), cell);
    EXPECT_EQ(root.FindFirstAt(0, 0), nullptr);

    cell->SetX(16);
    EXPECT_EQ(root.FindFirstAt(32, 48), cursor);
    EXPECT_EQ(root.FindFirstAt(16, 48), cell);
    // Each setter is a move of its own, so the cell passes through (16, 0) and (32, 0) before it
    // is back at (32, 48).
    cell->SetY(0);
    cell->SetX(32);
    cell->SetY(48);  // back: still first, as it was added first
    EXPECT_EQ(root.FindFirstAt(32, 48), cell);

    delete cell;
    EXPECT_EQ(root.FindFirstAt(32, 48), cursor);
    delete cursor;
    EXPECT_EQ(root.FindFirstAt(32, 48), nullptr);
}

TEST(SpriteEngine, FindFirstAtKeepsAddOrderAmongManyAtOnePlace) {
    TSpriteEngine root;
    std::vector<TtmpSprite*> s;
    for (int i = 0; i < 6; ++i) s.push_back(make(root, 0, 100 + i, 0));
    // Move them onto one spot newest first, so each arrives before the ones already there.
    for (int i = 5; i >= 0; --i) s[size_t(i)]->SetPos(8, 8);
    EXPECT_EQ(root.FindFirstAt(8, 8), s[0]);
    delete s[0];
    EXPECT_EQ(root.FindFirstAt(8, 8), s[1]);
    // s[3] reaches (9, 8) before s[1], yet s[1] must be found there, since add order decides and
    // not arrival.
    s[3]->SetX(9);
    s[1]->SetX(9);
    EXPECT_EQ(root.FindFirstAt(8, 8), s[2]);
    EXPECT_EQ(root.FindFirstAt(9, 8), s[1]);
    s[2]->SetX(9);
    s[4]->SetX(9);
    s[5]->SetX(9);
    EXPECT_EQ(root.FindFirstAt(8, 8), nullptr);
    EXPECT_EQ(root.FindFirstAt(9, 8), s[1]);
}

TEST(SpriteEngine, FindFirstAtComparesPositionsAsNumbers) {
    TSpriteEngine root;
    auto* s = make(root, 0, -0.0, 0.0);
    // The two zeros differ in their bits, so a lookup that compared or hashed raw bits would miss
    // this sprite.
    EXPECT_EQ(root.FindFirstAt(0.0, -0.0), s);  // -0.0 == 0.0
    s->SetX(std::numeric_limits<double>::quiet_NaN());
    // NaN equals nothing, itself included, so a sprite placed there cannot be found by position.
    EXPECT_EQ(root.FindFirstAt(std::numeric_limits<double>::quiet_NaN(), 0), nullptr);
    // Leaving NaN has to work as well: the sprite must turn up at its new place even though its
    // old one matches nothing.
    s->SetX(0.5);
    EXPECT_EQ(root.FindFirstAt(0.5, 0), s);
}

TEST(SpriteEngine, FindFirstAtOnAFullLevelGrid) {
    TSpriteEngine root;
    root.SetPos(16, 16);  // the root's own position is the view offset, not an index entry
    const int rows = 255, cols = 255;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) make(root, 0, c * 16.0, r * 16.0);
    ASSERT_EQ(root.Count(), rows * cols);
    // Steps of 17 and 13 sample 15 rows by 20 columns, 300 lookups among 65025 sprites.
    for (int r = 0; r < rows; r += 17)
        for (int c = 0; c < cols; c += 13) {
            TSprite* s = root.FindFirstAt(c * 16.0, r * 16.0);
            ASSERT_NE(s, nullptr);
            // The grid was filled row by row, so row 17, column 13 is child 17 * 255 + 13 = 4348.
            EXPECT_EQ(s, root.Items(r * cols + c));
        }
    EXPECT_EQ(root.FindFirstAt(cols * 16.0, 0), nullptr);
    // With one z throughout, the draw order is the add order reversed.
    EXPECT_EQ(root.DrawList().front(), root.Items(rows * cols - 1));
    EXPECT_EQ(root.DrawList().back(), root.Items(0));
    root.Clear();
    EXPECT_EQ(root.Count(), 0);
}

TEST(SpriteEngine, FrameIsThePositionTakenTowardZero) {
    TSpriteEngine root;
    // Declared after root, so it is destroyed first and has left its parent before root frees its
    // remaining children.
    TtmpSprite s(&root);
    struct Case {
        double pos;
        int32_t frame;
    };
    // The negative rows tell truncation from rounding down, which would give -1 for -0.5; 28.9999
    // tells it from rounding to nearest, which would give 29.
    for (Case c : {Case{-0.5, 0}, Case{-0.999, 0}, Case{0.0, 0}, Case{0.999, 0}, Case{1.0, 1},
                   Case{28.9999, 28}, Case{29.0, 29}, Case{29.99, 29}}) {
        s.AnimPos = c.pos;
        EXPECT_EQ(s.Frame(), c.frame) << c.pos;
    }
}

TEST(SpriteEngine, ASpriteOnTheStackLeavesItsParentWhenItGoes) {
    TSpriteEngine root;
    auto* a = make(root, 0, 1, 1);
    {
        TtmpSprite local(&root);
        local.SetPos(1, 1);
        EXPECT_EQ(root.Count(), 2);
    }
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.FindFirstAt(1, 1), a);
    EXPECT_EQ(draw_order(root), (std::vector<TSprite*>{a}));
}

// The animation step visits only the looped children, so their list must follow every change.
TEST(SpriteEngine, LoopedChildrenFollowTheFlag) {
    TSpriteEngine root;
    auto* a = new TtmpSprite(&root);
    auto* b = new TtmpSprite(&root);
    auto* c = new TtmpSprite(&root);
    EXPECT_TRUE(root.LoopedChildren().empty());
    // A plain assignment on the child, with no call on root, has to show up in root's list.
    a->AnimLooped = true;
    c->AnimLooped = true;
    c->AnimLooped = true;  // setting it twice lists it once
    EXPECT_EQ(root.LoopedChildren().size(), 2u);
    a->AnimLooped = false;
    ASSERT_EQ(root.LoopedChildren().size(), 1u);
    EXPECT_EQ(root.LoopedChildren()[0], c);
    b->AnimLooped = true;
    delete c;  // a destroyed sprite leaves the list
    ASSERT_EQ(root.LoopedChildren().size(), 1u);
    EXPECT_EQ(root.LoopedChildren()[0], b);
    EXPECT_TRUE(bool(b->AnimLooped));
    root.Clear();
    EXPECT_TRUE(root.LoopedChildren().empty());
}

// The position lookup against a plain scan of the children in add order, through random adds,
// moves and deletions on a small board (many sprites share a place, entries move in the table).
TEST(SpriteEngine, FindFirstAtAgreesWithAScanThroughRandomChanges) {
    TSpriteEngine root;
    std::vector<TtmpSprite*> live;
    // The fixed seed repeats the same changes on each run of a build, so a reported step can be
    // reached again.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        // Unsigned arithmetic wraps, which keeps the sequence well defined. The low bits of such a
        // generator repeat after short periods, so the shift drops them.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        // Of ten values, four add, four move and two delete, so the board gains about one sprite
        // in five steps: some 4000 by the end, on 144 places.
        const uint32_t op = next(10);
        if (op < 4 || live.empty()) {
            auto* s = new TtmpSprite(&root);
            s->SetPos(16.0 * next(12), 16.0 * next(12));
            live.push_back(s);
        } else if (op < 8) {
            live[next(uint32_t(live.size()))]->SetPos(16.0 * next(12), 16.0 * next(12));
        } else {
            const size_t i = next(uint32_t(live.size()));
            delete live[i];
            live.erase(live.begin() + std::ptrdiff_t(i));
        }
        // The scan is slow, so the whole board is compared after one step in 50, starting with
        // step 0.
        if (step % 50 != 0) continue;
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) {
                TSprite* expect = nullptr;
                // Stopping at the first match makes this the earliest added sprite there; it stays
                // null for an empty place, which the lookup must report as well.
                for (int32_t i = 0; i < root.Count() && !expect; ++i)
                    if (root.Items(i)->X() == 16.0 * x && root.Items(i)->Y() == 16.0 * y) expect = root.Items(i);
                ASSERT_EQ(root.FindFirstAt(16.0 * x, 16.0 * y), expect) << "step " << step;
            }
    }
}

// The sprite engine's bookkeeping: ownership, draw order, lookup by position, frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/sprites.h"

namespace {

// A sprite that tells when it is freed, so ownership can be checked.
class Probe : public TileSprite {
public:
    // The log is borrowed: the destructor writes to it, so the vector has to outlive the probe.
    // The tests declare it before the engine or root, and since locals are destroyed in reverse
    // order it still exists when the root frees its children.
    Probe(Sprite* parent, std::vector<std::string>* freed, std::string name)
        : TileSprite(parent), freed_(freed), name_(std::move(name)) {}
    ~Probe() override { freed_->push_back(name_); }

private:
    std::vector<std::string>* freed_;
    std::string name_;
};

// The vector is a separate one, but its pointers are borrowed, so a sprite deleted afterwards
// dangles in it.
std::vector<Sprite*> draw_order(const Sprite& parent) { return parent.draw_list(); }

// Goes through count() and items(i) instead of draw_list(), which lets a test check the two orders
// against each other.
std::vector<Sprite*> add_order(const Sprite& parent) {
    std::vector<Sprite*> r;
    for (int32_t i = 0; i < parent.count(); ++i) r.push_back(parent.items(i));
    return r;
}

// The parent owns the new sprite, so callers keep the pointer without freeing it. They may delete
// it early, which takes it out of the parent.
TileSprite* make(Sprite& parent, int32_t z, double x = 0, double y = 0) {
    auto* s = new TileSprite(&parent);
    s->set_pos(x, y);
    s->set_z(z);
    return s;
}

}  // namespace

TEST(sprite_engine, ChildrenKeptInAddOrderAndFreedWithTheirParent) {
    std::vector<std::string> freed;
    {
        // The inner scope ends the engine while the log lives on, so the frees made by the root
        // can be counted after it.
        SpriteEngine engine;
        auto* a = new Probe(&engine.root, &freed, "a");
        auto* b = new Probe(&engine.root, &freed, "b");
        // A grandchild of the root: it must not show up among the root's own children below, yet
        // has to be freed with them.
        new Probe(a, &freed, "a.child");
        EXPECT_EQ(add_order(engine.root), (std::vector<Sprite*>{a, b}));
        EXPECT_EQ(a->parent(), &engine.root);

        delete b;  // leaves its parent at once
        EXPECT_EQ(add_order(engine.root), (std::vector<Sprite*>{a}));
        EXPECT_EQ(draw_order(engine.root), (std::vector<Sprite*>{a}));
        EXPECT_EQ(freed, (std::vector<std::string>{"b"}));
    }
    // The root frees what is left, children of children included.
    ASSERT_EQ(freed.size(), 3u);
    // The size alone could hide one sprite freed twice and another missed. With b already logged
    // and a.child there once, the third entry can only be a.
    EXPECT_EQ(std::count(freed.begin(), freed.end(), "a.child"), 1);
}

TEST(sprite_engine, ClearFreesEveryChildAndTheEngineIsUsableAfterwards) {
    std::vector<std::string> freed;
    RootSprite root;
    // The pointers are dropped on purpose, as the root holds them and clear() is what frees them.
    for (int i = 0; i < 5; ++i) new Probe(&root, &freed, std::to_string(i));
    root.clear();
    EXPECT_EQ(freed.size(), 5u);
    EXPECT_EQ(root.count(), 0);
    EXPECT_TRUE(root.draw_list().empty());
    // The position lookup has to be emptied together with the child list, or it would return a
    // freed sprite.
    EXPECT_EQ(root.find_first_at(0, 0), nullptr);

    // A sprite added after clear() must reach the child list, the lookup and the draw list again.
    auto* s = make(root, 3, 16, 32);
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(root.find_first_at(16, 32), s);
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{s}));
}

TEST(sprite_engine, DrawOrderIsByZWithTheNewestFirstAmongEqualZ) {
    RootSprite root;
    auto* cell1 = make(root, 0);
    auto* cell2 = make(root, 0);
    auto* cursor = make(root, 100);
    auto* flood = make(root, 101);
    auto* cell3 = make(root, 0);
    auto* low = make(root, -5);
    auto* cursor2 = make(root, 100);
    // By z: low at -5, then the cells at 0 from newest to oldest, then cursor2 before cursor at
    // 100, then flood at 101.
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{low, cell3, cell2, cell1, cursor2, cursor, flood}));
    // Add order is untouched by z.
    EXPECT_EQ(add_order(root), (std::vector<Sprite*>{cell1, cell2, cursor, flood, cell3, low, cursor2}));
}

TEST(sprite_engine, ANewZPlacesTheSpriteBeforeEverySiblingOfThatZ) {
    RootSprite root;
    auto* a = make(root, 0);
    auto* b = make(root, 100);
    auto* c = make(root, 100);
    // Starting point: c is newer than b at z 100, so it comes first there.
    ASSERT_EQ(draw_order(root), (std::vector<Sprite*>{a, c, b}));

    b->set_z(0);  // the oldest sprite, now before a
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{b, a, c}));
    // The list reads the same as before, but for another reason: a has left z 0 and now stands at
    // the head of z 100, ahead of c.
    a->set_z(100);
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{b, a, c}));
    // No read comes between these two calls. The engine still has to count the return to 100 as a
    // new arrival, and may not conclude from the equal start and end values that c never moved.
    c->set_z(7);
    c->set_z(100);  // back to 100: before a now
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{b, c, a}));
    // Setting the z it already has is not a new z: nothing moves.
    a->set_z(100);
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{b, c, a}));
    EXPECT_EQ(a->z(), 100);
}

// Adds, deletions and z changes are mixed between two reads, so a draw list that is brought up to
// date on demand has to take in all of them, not just the last one.
TEST(sprite_engine, DrawListStaysRightWhenChangesAndReadsInterleave) {
    RootSprite root;
    std::vector<Sprite*> cells;
    for (int i = 0; i < 50; ++i) cells.push_back(make(root, 0, i * 16.0, 0));
    (void)root.draw_list();
    auto* cur = make(root, 100);
    // Deleting takes the sprite out of the root; the erase after it drops the dangling pointer, so
    // that cells can serve to build the expected order.
    delete cells[10];
    cells.erase(cells.begin() + 10);
    auto* late = make(root, 0);  // not yet sorted when it is removed again
    delete late;
    // Created before cells[0] is given the same z, which decides their order at the end.
    auto* z1 = make(root, 1);
    (void)root.draw_list();
    cells[0]->set_z(1);
    delete cur;

    std::vector<Sprite*> want;
    // The test compares before it decrements, so with 49 cells i runs from 48 down to 1. That is
    // newest first, and leaves out cells[0], which has moved to z 1.
    for (size_t i = cells.size(); i-- > 1;) want.push_back(cells[i]);
    // cells[0] came to z 1 after z1 did, so it stands before it, although both the move and z1's
    // creation fall around the same read.
    want.push_back(cells[0]);
    want.push_back(z1);
    EXPECT_EQ(draw_order(root), want);
    // 50 cells less one deleted, plus z1; cur and late are gone.
    EXPECT_EQ(root.count(), 50);
}

TEST(sprite_engine, FindFirstAtGivesTheFirstInAddOrderAtThatExactPosition) {
    RootSprite root;
    auto* cell = make(root, 0, 32, 48);
    auto* cursor = make(root, 100, 0, 0);
    EXPECT_EQ(root.find_first_at(0, 0), cursor);
    EXPECT_EQ(root.find_first_at(32, 48), cell);
    // No tolerance and no rounding to a cell: a tiny difference is another position.
    EXPECT_EQ(root.find_first_at(32.0000001, 48), nullptr);
    // Swapped coordinates must not match, which would happen if x and y were mixed up or merged
    // into one symmetric key.
    EXPECT_EQ(root.find_first_at(48, 32), nullptr);

    cursor->set_pos(32, 48);  // over the cell: the cell was added first
    EXPECT_EQ(root.find_first_at(32, 48), cell);
    EXPECT_EQ(root.find_first_at(0, 0), nullptr);

    cell->set_x(16);
    EXPECT_EQ(root.find_first_at(32, 48), cursor);
    EXPECT_EQ(root.find_first_at(16, 48), cell);
    // The sprite passes through (16, 0) and (32, 0) on its way back to (32, 48). Each setter on
    // its own has to move the lookup entry, or a stale one stays behind.
    cell->set_y(0);
    cell->set_x(32);
    cell->set_y(48);  // back: still first, as it was added first
    EXPECT_EQ(root.find_first_at(32, 48), cell);

    // Deleting the first sprite of a place must uncover the next one there, not empty the place.
    delete cell;
    EXPECT_EQ(root.find_first_at(32, 48), cursor);
    delete cursor;
    EXPECT_EQ(root.find_first_at(32, 48), nullptr);
}

TEST(sprite_engine, FindFirstAtKeepsAddOrderAmongManyAtOnePlace) {
    RootSprite root;
    std::vector<TileSprite*> s;
    // Six different places, 100 to 105, so that the order of arrival on the shared spot is set by
    // the moves below.
    for (int i = 0; i < 6; ++i) s.push_back(make(root, 0, 100 + i, 0));
    // Move them onto one spot newest first, so each arrives before the ones already there.
    for (int i = 5; i >= 0; --i) s[size_t(i)]->set_pos(8, 8);
    EXPECT_EQ(root.find_first_at(8, 8), s[0]);
    delete s[0];
    EXPECT_EQ(root.find_first_at(8, 8), s[1]);
    // s[3] reaches (9, 8) before s[1], yet s[1] is found there because it was added earlier. At
    // (8, 8) this leaves s[2], s[4] and s[5].
    s[3]->set_x(9);
    s[1]->set_x(9);
    EXPECT_EQ(root.find_first_at(8, 8), s[2]);
    EXPECT_EQ(root.find_first_at(9, 8), s[1]);
    s[2]->set_x(9);
    s[4]->set_x(9);
    s[5]->set_x(9);
    EXPECT_EQ(root.find_first_at(8, 8), nullptr);
    EXPECT_EQ(root.find_first_at(9, 8), s[1]);
}

TEST(sprite_engine, FindFirstAtComparesPositionsAsNumbers) {
    RootSprite root;
    auto* s = make(root, 0, -0.0, 0.0);
    EXPECT_EQ(root.find_first_at(0.0, -0.0), s);  // -0.0 == 0.0
    // NaN is not equal to itself, so a sprite standing there cannot be found, not even by asking
    // for NaN.
    s->set_x(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(root.find_first_at(std::numeric_limits<double>::quiet_NaN(), 0), nullptr);
    // Leaving NaN must work too: the old position cannot be found by comparing values, but the
    // sprite has to be listed at its new place.
    s->set_x(0.5);
    EXPECT_EQ(root.find_first_at(0.5, 0), s);
}

TEST(sprite_engine, FindFirstAtOnAFullLevelGrid) {
    RootSprite root;
    root.set_pos(16, 16);  // the root's own position is the view offset, not an index entry
    const int rows = 255, cols = 255;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) make(root, 0, c * 16.0, r * 16.0);
    ASSERT_EQ(root.count(), rows * cols);
    for (int r = 0; r < rows; r += 17)
        for (int c = 0; c < cols; c += 13) {
            Sprite* s = root.find_first_at(c * 16.0, r * 16.0);
            ASSERT_NE(s, nullptr);
            // Rows are the outer loop when adding, so the child index is r * cols + c; row 17,
            // column 13 is child 17 * 255 + 13 = 4348.
            EXPECT_EQ(s, root.items(r * cols + c));
        }
    // x = 255 * 16 = 4080 is one column past the last, which starts at 4064.
    EXPECT_EQ(root.find_first_at(cols * 16.0, 0), nullptr);
    // With z 0 throughout, the draw list is the add order reversed.
    EXPECT_EQ(root.draw_list().front(), root.items(rows * cols - 1));
    EXPECT_EQ(root.draw_list().back(), root.items(0));
    root.clear();
    EXPECT_EQ(root.count(), 0);
}

TEST(sprite_engine, FrameIsThePositionTakenTowardZero) {
    RootSprite root;
    // Declared after the root, so it is destroyed first and takes itself out before the root frees
    // its children.
    TileSprite s(&root);
    struct Case {
        double pos;
        int32_t frame;
    };
    // The negative cases tell truncation from floor: -0.5 gives frame 0, where floor would give
    // -1.
    for (Case c : {Case{-0.5, 0}, Case{-0.999, 0}, Case{0.0, 0}, Case{0.999, 0}, Case{1.0, 1}, Case{28.9999, 28},
                   Case{29.0, 29}, Case{29.99, 29}}) {
        s.anim_pos = c.pos;
        EXPECT_EQ(s.frame(), c.frame) << c.pos;
    }
}

TEST(sprite_engine, ASpriteOnTheStackLeavesItsParentWhenItGoes) {
    RootSprite root;
    auto* a = make(root, 0, 1, 1);
    {
        TileSprite local(&root);
        local.set_pos(1, 1);
        EXPECT_EQ(root.count(), 2);
    }
    // If the root still listed local here, it would hold a pointer to a dead stack object and
    // later try to free it.
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(root.find_first_at(1, 1), a);
    EXPECT_EQ(draw_order(root), (std::vector<Sprite*>{a}));
}

// The animation step visits only the looped children, so their list must follow every change.
TEST(sprite_engine, LoopedChildrenFollowTheFlag) {
    RootSprite root;
    auto* a = new TileSprite(&root);
    auto* b = new TileSprite(&root);
    auto* c = new TileSprite(&root);
    EXPECT_TRUE(root.looped_children().empty());
    a->anim_looped = true;
    c->anim_looped = true;
    c->anim_looped = true;  // setting it twice lists it once
    EXPECT_EQ(root.looped_children().size(), 2u);
    a->anim_looped = false;
    ASSERT_EQ(root.looped_children().size(), 1u);
    EXPECT_EQ(root.looped_children()[0], c);
    b->anim_looped = true;
    // c is still flagged as looped when it dies, so the destructor has to unlist it; nobody clears
    // the flag first.
    delete c;  // a destroyed sprite leaves the list
    ASSERT_EQ(root.looped_children().size(), 1u);
    EXPECT_EQ(root.looped_children()[0], b);
    EXPECT_TRUE(bool(b->anim_looped));
    root.clear();
    EXPECT_TRUE(root.looped_children().empty());
}

// The position lookup against a plain scan of the children in add order, through random adds,
// moves and deletions on a small board (many sprites share a place, entries move in the table).
TEST(sprite_engine, FindFirstAtAgreesWithAScanThroughRandomChanges) {
    RootSprite root;
    std::vector<TileSprite*> live;
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed. Unsigned arithmetic wraps, which is well
    // defined, and the low 8 bits are dropped because they repeat with short periods in such a
    // generator. n must not be 0.
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        const uint32_t op = next(10);
        // Of ten values four add, four move and two delete, so the board fills up over time and
        // places come to hold many sprites. An empty list forces an add, which keeps next() from
        // being called with 0 below.
        if (op < 4 || live.empty()) {
            auto* s = new TileSprite(&root);
            // C++ leaves open which of the two next() calls runs first. The check holds either
            // way, since the scan reads the positions back from the sprites.
            s->set_pos(16.0 * next(12), 16.0 * next(12));
            live.push_back(s);
        } else if (op < 8) {
            live[next(uint32_t(live.size()))]->set_pos(16.0 * next(12), 16.0 * next(12));
        } else {
            const size_t i = next(uint32_t(live.size()));
            delete live[i];
            live.erase(live.begin() + std::ptrdiff_t(i));
        }
        // The scan is slow, so it runs on one step in 50, and then over all 144 places.
        if (step % 50 != 0) continue;
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) {
                // Stays null for a place with no sprite, so empty places are checked as well.
                Sprite* expect = nullptr;
                // Stops at the first match, which is the earliest added.
                for (int32_t i = 0; i < root.count() && !expect; ++i)
                    if (root.items(i)->x() == 16.0 * x && root.items(i)->y() == 16.0 * y) expect = root.items(i);
                ASSERT_EQ(root.find_first_at(16.0 * x, 16.0 * y), expect) << "step " << step;
            }
    }
}

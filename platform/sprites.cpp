#include "platform/sprites.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

// What a parent keeps about its children besides the two lists: where each one stands (for
// find_first_at), and the sprites placed in the draw order since the list was last sorted.
struct Sprite::PositionIndex {
    // A position as the exact bit patterns of its two doubles; -0.0 counts as 0.0, as == does.
    struct Key {
        uint64_t x, y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // Cell positions are multiples of 16.0, whose low mantissa bits are all zero: mix well.
            uint64_t h = k.x * 0x9E3779B97F4A7C15ull ^ std::rotl(k.y, 29);
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 29;
            return size_t(h);
        }
    };
    // The siblings at one position form a list linked through at_prev_/at_next_, in add order.
    struct Slot {
        Sprite* head = nullptr;
        Sprite* tail = nullptr;
    };

    static uint64_t bits(double v) { return v == 0 ? 0 : std::bit_cast<uint64_t>(v); }
    static Key key_of(double x, double y) { return Key{bits(x), bits(y)}; }

    // Open addressing with linear probing: one probe usually lands on the entry, where a node-based
    // map would chase a pointer per lookup (a whole-level flood looks up every cell).
    class Table {
    public:
        Slot* find(const Key& k) {
            if (cells_.empty()) return nullptr;
            for (size_t i = home(k);; i = (i + 1) & mask_) {
                Cell& c = cells_[i];
                if (!c.used) return nullptr;
                if (c.key == k) return &c.slot;
            }
        }
        // Room for one more entry, so the next add() cannot reallocate (call before unlinking).
        void reserve_one() {
            if ((used_ + 1) * 4 > cells_.size() * 3) grow();
        }
        Slot& add(const Key& k) {
            reserve_one();
            size_t i = home(k);
            for (;; i = (i + 1) & mask_) {
                Cell& c = cells_[i];
                if (!c.used) break;
                if (c.key == k) return c.slot;
            }
            cells_[i].used = true;
            cells_[i].key = k;
            cells_[i].slot = Slot{};
            ++used_;
            return cells_[i].slot;
        }
        void erase(const Key& k) {
            if (cells_.empty()) return;
            size_t i = home(k);
            for (;; i = (i + 1) & mask_) {
                if (!cells_[i].used) return;
                if (cells_[i].key == k) break;
            }
            // Backward shift: pull later entries of the run into the hole, so no tombstones build up.
            size_t hole = i;
            for (size_t j = (hole + 1) & mask_; cells_[j].used; j = (j + 1) & mask_) {
                const size_t h = home(cells_[j].key);
                const bool movable = hole <= j ? (h <= hole || h > j) : (h <= hole && h > j);
                if (movable) {
                    cells_[hole] = cells_[j];
                    hole = j;
                }
            }
            cells_[hole].used = false;
            --used_;
        }
        // Keeps the cells: the next level usually has as many positions again.
        void clear() {
            for (Cell& c : cells_) c.used = false;
            used_ = 0;
        }

    private:
        struct Cell {
            Key key{};
            Slot slot{};
            bool used = false;
        };
        size_t home(const Key& k) const { return KeyHash{}(k)&mask_; }
        void grow() {
            std::vector<Cell> old;
            old.swap(cells_);
            cells_.assign(old.empty() ? 64 : old.size() * 2, Cell{});
            mask_ = cells_.size() - 1;
            used_ = 0;
            for (const Cell& c : old)
                if (c.used) add(c.key) = c.slot;
        }
        std::vector<Cell> cells_;
        size_t mask_ = 0;
        size_t used_ = 0;
    };
    Table at;
    // Placed since the last sort, in placement order. Building a level places tens of thousands of
    // sprites at z 0, each before all the others: sorting once when the list is next read is far
    // cheaper than inserting each at the front.
    std::vector<Sprite*> pending;
    uint64_t next_seq = 1;
    uint64_t next_place = 1;
    uint64_t sorted_place = 0;  // every sprite placed up to here is in draw_list_

    void link(Slot& slot, Sprite* s) {
        if (!slot.head) {
            s->at_prev_ = s->at_next_ = nullptr;
            slot.head = slot.tail = s;
            return;
        }
        if (s->seq_ > slot.tail->seq_) {  // the usual case: the newest sprite there
            s->at_prev_ = slot.tail;
            s->at_next_ = nullptr;
            slot.tail->at_next_ = s;
            slot.tail = s;
            return;
        }
        Sprite* after = slot.head;
        while (after->seq_ < s->seq_) after = after->at_next_;
        s->at_next_ = after;
        s->at_prev_ = after->at_prev_;
        if (after->at_prev_)
            after->at_prev_->at_next_ = s;
        else
            slot.head = s;
        after->at_prev_ = s;
    }

    void unlink(const Key& key, Sprite* s) {
        Slot* found = at.find(key);
        if (!found) return;
        Slot& slot = *found;
        if (s->at_prev_)
            s->at_prev_->at_next_ = s->at_next_;
        else
            slot.head = s->at_next_;
        if (s->at_next_)
            s->at_next_->at_prev_ = s->at_prev_;
        else
            slot.tail = s->at_prev_;
        s->at_prev_ = s->at_next_ = nullptr;
        if (!slot.head) at.erase(key);
    }
};

namespace {

// Draw order: z ascending; among equal z the one placed last comes first.
bool draws_before(const Sprite* a, const Sprite* b, uint64_t pa, uint64_t pb) {
    return a->z() < b->z() || (a->z() == b->z() && pa > pb);
}

// Removes one pointer, looking from the back: the sprites removed one at a time (cursor images)
// are nearly always among the last ones.
bool erase_from_back(std::vector<Sprite*>& v, const Sprite* s) {
    for (size_t i = v.size(); i-- > 0;) {
        if (v[i] == s) {
            v.erase(v.begin() + std::ptrdiff_t(i));
            return true;
        }
    }
    return false;
}

}  // namespace

Sprite::Sprite(Sprite* parent) : parent_(parent) {
    if (parent_) parent_->add_child(this);
}

Sprite::~Sprite() {
    clear();
    if (parent_) parent_->remove_child(this);
}

void Sprite::add_child(Sprite* s) {
    if (!index_) index_ = std::make_unique<PositionIndex>();
    PositionIndex& ix = *index_;
    s->seq_ = ix.next_seq++;
    children_.push_back(s);
    try {
        ix.link(ix.at.add(PositionIndex::key_of(s->x_, s->y_)), s);
    } catch (...) {
        children_.pop_back();
        throw;
    }
    try {
        place_in_draw_list(s);
    } catch (...) {
        ix.unlink(PositionIndex::key_of(s->x_, s->y_), s);
        children_.pop_back();
        throw;
    }
}

void Sprite::remove_child(Sprite* s) {
    erase_from_back(children_, s);
    if (index_) {
        PositionIndex& ix = *index_;
        if (s->place_ > ix.sorted_place)
            erase_from_back(ix.pending, s);
        else
            erase_from_back(draw_list_, s);
        ix.unlink(PositionIndex::key_of(s->x_, s->y_), s);
    }
    note_looped(s, false);
    s->parent_ = nullptr;
}

void Sprite::place_in_draw_list(Sprite* s) {
    PositionIndex& ix = *index_;
    ix.pending.push_back(s);
    s->place_ = ix.next_place++;
}

void Sprite::flush_draw_list() const {
    if (!index_ || index_->pending.empty()) return;
    PositionIndex& ix = *index_;
    auto before = [](const Sprite* a, const Sprite* b) { return draws_before(a, b, a->place_, b->place_); };
    std::sort(ix.pending.begin(), ix.pending.end(), before);
    size_t sorted = draw_list_.size();
    draw_list_.insert(draw_list_.end(), ix.pending.begin(), ix.pending.end());
    std::inplace_merge(draw_list_.begin(), draw_list_.begin() + std::ptrdiff_t(sorted), draw_list_.end(), before);
    ix.pending.clear();
    ix.sorted_place = ix.next_place - 1;
}

const std::vector<Sprite*>& Sprite::draw_list() const {
    flush_draw_list();
    return draw_list_;
}

void Sprite::moved(Sprite* s, double oldx, double oldy) {
    PositionIndex& ix = *index_;
    PositionIndex::Key from = PositionIndex::key_of(oldx, oldy);
    PositionIndex::Key to = PositionIndex::key_of(s->x_, s->y_);
    if (from == to) return;
    ix.at.reserve_one();  // may allocate: before anything is unlinked
    ix.unlink(from, s);
    ix.link(ix.at.add(to), s);  // after the unlink: erasing moves entries of the table
}

void Sprite::set_x(double x) {
    double old = x_;
    x_ = x;
    if (parent_) parent_->moved(this, old, y_);
}

void Sprite::set_y(double y) {
    double old = y_;
    y_ = y;
    if (parent_) parent_->moved(this, x_, old);
}

void Sprite::set_pos(double x, double y) {
    double ox = x_;
    double oy = y_;
    x_ = x;
    y_ = y;
    if (parent_) parent_->moved(this, ox, oy);
}

void Sprite::set_z(int32_t z) {
    if (z == z_) return;  // only a new z moves the sprite in the draw order
    if (!parent_) {
        z_ = z;
        return;
    }
    PositionIndex& ix = *parent_->index_;
    if (place_ > ix.sorted_place)
        erase_from_back(ix.pending, this);
    else
        erase_from_back(parent_->draw_list_, this);
    z_ = z;
    parent_->place_in_draw_list(this);
}

void Sprite::note_looped(Sprite* child, bool on) {
    if (on && child->looped_slot_ < 0) {
        child->looped_slot_ = int32_t(looped_.size());
        looped_.push_back(child);
    } else if (!on && child->looped_slot_ >= 0) {
        Sprite* last = looped_.back();
        looped_[size_t(child->looped_slot_)] = last;
        last->looped_slot_ = child->looped_slot_;
        looped_.pop_back();
        child->looped_slot_ = -1;
    }
}

LoopedFlag& LoopedFlag::operator=(bool on) {
    on_ = on;
    if (Sprite* p = owner_->parent()) p->note_looped(owner_, on);
    return *this;
}

void Sprite::clear() {
    // Every child goes: drop the bookkeeping at once instead of unlinking each one.
    std::vector<Sprite*> kids;
    kids.swap(children_);
    draw_list_.clear();
    looped_.clear();
    if (index_) {
        // Keep the lookup's buckets: the next level usually has as many cells again.
        index_->at.clear();
        index_->pending.clear();
        index_->sorted_place = index_->next_place - 1;
    }
    for (Sprite* c : kids) {
        c->parent_ = nullptr;
        delete c;
    }
}

Sprite* Sprite::find_first_at(double x, double y) const {
    if (!index_ || std::isnan(x) || std::isnan(y)) return nullptr;
    PositionIndex::Slot* slot = index_->at.find(PositionIndex::key_of(x, y));
    return slot ? slot->head : nullptr;
}

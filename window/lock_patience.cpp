#include "window/lock_patience.h"

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Longer than the shutdown's writes take when none waits, so none of them waits again.
constexpr Clock::duration kQuietAfterGiveUp = std::chrono::seconds(3);

class QuietAfterGiveUp : public LockPatience {
public:
    bool waits() override {
        const Clock::rep since = Clock::now().time_since_epoch().count() - last_give_up_.load();
        return since >= kQuietAfterGiveUp.count();
    }
    void ran_out() override { last_give_up_.store(Clock::now().time_since_epoch().count()); }

private:
    // Never given up yet: long enough ago.
    std::atomic<Clock::rep> last_give_up_{Clock::now().time_since_epoch().count() - kQuietAfterGiveUp.count()};
};

}  // namespace

LockPatience& window_lock_patience() {
    static QuietAfterGiveUp patience;
    return patience;
}

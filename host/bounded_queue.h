// A queue between two threads, one putting in and one taking out, that
// holds at most a set amount, so that memory stays flat however far the one
// putting in runs ahead: it waits while the queue is full, the one taking
// out while it is empty. Each wakes the other only once there is a good
// part of the queue to take or to fill, not at every item; the one putting
// in is woken while three quarters are still there to take, so that on a
// busy machine, where a thread may take milliseconds to wake, the one
// taking out never runs dry.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace host {

template <typename T> class BoundedQueue {
  public:
    // How much of the queue's room an item takes, at least 1 (by default
    // each takes 1).
    using Weight = std::function<size_t(const T&)>;

    // Holds items weighing up to `capacity` in all; the one taking out is
    // woken once `wakeAmount` items wait for it (or at flush() or close()).
    BoundedQueue(size_t capacity, size_t wakeAmount, Weight weight = {})
        : ring_(2 * capacity), capacity_(capacity), wakeAmount_(wakeAmount),
          weight_(std::move(weight)) {}

    // Puts the items in, in order, waiting while the queue is full. While
    // `hurry()` is true it waits no longer: the items go into the spare
    // room the queue keeps for that, and those that find none are dropped.
    // Returns false when items were dropped (or the taker has gone).
    bool push(const T* items, size_t count, const std::function<bool()>& hurry) {
        std::unique_lock lock(mutex_);
        while (count > 0) {
            while (!abandoned_ && load_ + weightOf(items, 1) > capacity_ && !hurry()) {
                puttingWaits_ = true;
                room_.wait_for(lock, WaitStep);
                puttingWaits_ = false;
            }
            if (abandoned_ || size_ == ring_.size()) return false;
            size_t end = (head_ + size_) % ring_.size();
            size_t n = std::min({count, ring_.size() - size_, ring_.size() - end});
            std::copy(items, items + n, ring_.begin() + ptrdiff_t(end));
            load_ += weightOf(items, n);
            size_ += n;
            peak_ = std::max(peak_, size_);
            items += n;
            count -= n;
            if (size_ >= wakeAmount_) items_.notify_one();
        }
        return true;
    }
    bool push(const T& item, const std::function<bool()>& hurry) { return push(&item, 1, hurry); }

    // Wakes the one taking out for whatever waits.
    void flush() {
        std::lock_guard lock(mutex_);
        items_.notify_one();
    }

    // No more items come; the one taking out gets the rest, then nothing.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        items_.notify_one();
    }

    // Takes up to `most` items, waiting while there are none (up to
    // wakeAmount, unless flushed or closed). Returns 0 once the queue is
    // closed and empty.
    size_t pop(T* out, size_t most) {
        std::unique_lock lock(mutex_);
        if (size_ < wakeAmount_ && !closed_) items_.wait_for(lock, WaitStep);
        items_.wait(lock, [&] { return size_ > 0 || closed_; });
        size_t n = std::min({most, size_, ring_.size() - head_});
        std::copy(ring_.begin() + ptrdiff_t(head_), ring_.begin() + ptrdiff_t(head_ + n), out);
        load_ -= std::min(load_, weightOf(out, n));
        head_ = (head_ + n) % ring_.size();
        size_ -= n;
        if (puttingWaits_ && load_ <= capacity_ / 4 * 3) room_.notify_one();
        return n;
    }

    // The one taking out takes no more: what waits is dropped, and push
    // waits no longer.
    void abandon() {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        size_ = load_ = 0;
        room_.notify_one();
    }

    // The most items the queue has held at once.
    size_t peak() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }

  private:
    // How often a wait looks again (at hurry(), or for a lost wake-up).
    static constexpr auto WaitStep = std::chrono::milliseconds(5);

    size_t weightOf(const T* items, size_t count) const {
        if (!weight_) return count;
        size_t sum = 0;
        for (size_t i = 0; i < count; ++i) sum += weight_(items[i]);
        return sum;
    }

    mutable std::mutex mutex_;
    std::condition_variable room_, items_;
    std::vector<T> ring_; // twice the capacity: the spare half for hurried items
    size_t capacity_, wakeAmount_;
    Weight weight_;
    size_t head_ = 0, size_ = 0, peak_ = 0;
    size_t load_ = 0; // the weight of the items held
    bool puttingWaits_ = false;
    bool closed_ = false, abandoned_ = false;
};

} // namespace host

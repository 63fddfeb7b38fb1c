#pragma once
// A first-in first-out list on one ring of storage: taking from the front and adding at the back reuse the
// same slots, so a queue that has reached its size never allocates again (a deque frees and takes a block
// every few dozen items). Taking from the back is possible too.
#include <cstddef>
#include <utility>
#include <vector>

namespace Pooling {

template <class T>
class RingQueue {
public:
    bool Empty() const { return count_ == 0; }
    size_t Size() const { return count_; }
    // The items in order, from the front (0) to the back.
    T& operator[](size_t i) { return items_[Slot(i)]; }
    const T& operator[](size_t i) const { return items_[Slot(i)]; }
    T& Front() { return items_[head_]; }
    T& Back() { return items_[Slot(count_ - 1)]; }

    void PushBack(T value) {
        if (count_ == items_.size()) Grow(count_ + 1);
        items_[Slot(count_)] = std::move(value);
        ++count_;
    }
    void PopFront() {
        items_[head_] = T{};
        head_ = Slot(1);
        --count_;
    }
    void PopBack() {
        --count_;
        items_[Slot(count_)] = T{};
    }
    // Takes out the first item equal to `value`, keeping the order of the rest; false when there is none.
    bool Remove(const T& value) {
        for (size_t i = 0; i < count_; ++i) {
            if (!((*this)[i] == value)) continue;
            for (size_t j = i + 1; j < count_; ++j) (*this)[j - 1] = std::move((*this)[j]);
            PopBack();
            return true;
        }
        return false;
    }
    // Room for `count` items without growing again (the room at least doubles when it grows).
    void Reserve(size_t count) {
        if (count > items_.size()) Grow(count);
    }
    void Clear() {
        items_.clear();
        head_ = count_ = 0;
    }

private:
    size_t Slot(size_t i) const {
        const size_t s = head_ + i;
        return s >= items_.size() ? s - items_.size() : s;
    }
    void Grow(size_t atLeast) {
        size_t size = items_.size() < 8 ? 16 : items_.size() * 2;
        if (size < atLeast) size = atLeast;
        std::vector<T> bigger(size);
        for (size_t i = 0; i < count_; ++i) bigger[i] = std::move((*this)[i]);
        items_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> items_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace Pooling

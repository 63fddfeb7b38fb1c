#pragma once
// Replaces the global operator new and delete of a benchmark executable so that it can count the
// allocations of the work it times. Include it in exactly one source file of the executable; the
// benchmarks are single-threaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Bench {

// Every allocation made through operator new since the program started.
inline std::uint64_t allocationCount = 0;
// Called with the size of every counted allocation, when set.
inline void (*onAllocation)(std::size_t size) = nullptr;

inline void* CountedAlloc(std::size_t size) {
    ++allocationCount;
    if (onAllocation) onAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    ++allocationCount;
    if (onAllocation) onAllocation(size);
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}

}  // namespace Bench

void* operator new(std::size_t size) {
    return Bench::CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return Bench::CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++Bench::allocationCount;
    if (Bench::onAllocation) Bench::onAllocation(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++Bench::allocationCount;
    if (Bench::onAllocation) Bench::onAllocation(size);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Bench::CountedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Bench::CountedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#include "platform/runtime/anonymous_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace vestaro {

namespace {

constexpr size_t kSmallPage = 4096;

size_t roundUp(size_t bytes, size_t grain) { return (bytes + grain - 1) / grain * grain; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

char* mapped(size_t length) {
    void* memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char*>(memory);
}

}  // namespace

AnonymousMemory AnonymousMemory::map(size_t bytes, Pages pages) {
    if (!kMapped) {
        bytes = roundUp(bytes, alignof(std::max_align_t));
        return {new char[bytes], bytes};
    }
    if (pages != Pages::Huge) {
        bytes = roundUp(bytes, kSmallPage);
        char* memory = mapped(bytes);
        if (pages == Pages::Small) ::madvise(memory, bytes, MADV_NOHUGEPAGE);
        return {memory, bytes};
    }
    // A huge page starts at a multiple of its size: one more is mapped and both ends trimmed.
    bytes = roundUp(bytes, kHugePageBytes);
    char* start = mapped(bytes + kHugePageBytes);
    char* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(start), kHugePageBytes));
    if (aligned > start) ::munmap(start, size_t(aligned - start));
    if (const size_t tail = size_t(start + bytes + kHugePageBytes - (aligned + bytes)))
        ::munmap(aligned + bytes, tail);
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    return {aligned, bytes};
}

void AnonymousMemory::unmap(const AnonymousMemory& memory) {
    if (!memory.data) return;
    if (kMapped)
        ::munmap(memory.data, memory.bytes);
    else
        delete[] memory.data;
}

}  // namespace vestaro

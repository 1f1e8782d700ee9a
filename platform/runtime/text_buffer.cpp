#include "platform/runtime/text_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace vestaro {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kSmallPage = 4096;
constexpr size_t kFirstBytes = 64 * 1024;

size_t roundUp(size_t bytes, size_t grain) { return (bytes + grain - 1) / grain * grain; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;  // allocated, so that the sanitizer watches the buffer's edges
#else
constexpr bool kMapped = true;
#endif

}  // namespace

TextBuffer::~TextBuffer() { unmap({data_, mapped_}); }

TextBuffer::Mapping TextBuffer::map(size_t bytes) {
    if (!kMapped) {
        bytes = roundUp(bytes, sizeof(char16_t));
        return {new char16_t[bytes / sizeof(char16_t)], bytes};
    }
    if (bytes < kHugePage) {
        bytes = roundUp(bytes, kSmallPage);
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        return {static_cast<char16_t*>(mapped), bytes};
    }
    // A huge page starts at a multiple of its size: one more is mapped and both ends trimmed.
    bytes = roundUp(bytes, kHugePage);
    void* mapped =
        ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    char* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(start), kHugePage));
    if (aligned > start) ::munmap(start, size_t(aligned - start));
    if (const size_t tail = size_t(start + bytes + kHugePage - (aligned + bytes)))
        ::munmap(aligned + bytes, tail);
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    return {reinterpret_cast<char16_t*>(aligned), bytes};
}

void TextBuffer::unmap(const Mapping& mapping) {
    if (!mapping.data) return;
    if (kMapped)
        ::munmap(mapping.data, mapping.bytes);
    else
        delete[] mapping.data;
}

QStringView TextBuffer::view(qsizetype from, qsizetype n) const {
    from = std::clamp<qsizetype>(from, 0, size_);
    return {data_ + from, std::clamp<qsizetype>(n, 0, size_ - from)};
}

void TextBuffer::reserve(qsizetype n) {
    if (n <= capacity_) return;
    // Doubling: a text written line by line is copied about once in all. Past the first room it goes
    // to huge pages at once, rather than through the small ones between.
    const size_t bytes =
        std::max({size_t(n) * sizeof(char16_t), mapped_ * 2, mapped_ > 0 ? kHugePage : kFirstBytes});
    const Mapping grown = map(bytes);
    if (size_ > 0) std::memcpy(grown.data, data_, size_t(size_) * sizeof(char16_t));
    unmap({data_, mapped_});
    data_ = grown.data;
    mapped_ = grown.bytes;
    capacity_ = qsizetype(grown.bytes / sizeof(char16_t));
}

void TextBuffer::append(QStringView text) {
    if (text.isEmpty()) return;
    if (size_ + text.size() > capacity_) reserve(size_ + text.size());
    std::memcpy(data_ + size_, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    size_ += text.size();
}

}  // namespace vestaro

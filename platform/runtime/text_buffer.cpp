#include "platform/runtime/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/runtime/anonymous_memory.h"

namespace vestaro {

namespace {

constexpr size_t kFirstBytes = 64 * 1024;

}  // namespace

TextBuffer::~TextBuffer() { unmap({data_, mapped_}); }

TextBuffer::Mapping TextBuffer::map(size_t bytes) {
    const AnonymousMemory memory = AnonymousMemory::map(
        bytes, bytes < kHugePageBytes ? AnonymousMemory::Pages::Any : AnonymousMemory::Pages::Huge);
    return {reinterpret_cast<char16_t*>(memory.data), memory.bytes};
}

void TextBuffer::unmap(const Mapping& mapping) {
    AnonymousMemory::unmap({reinterpret_cast<char*>(mapping.data), mapping.bytes});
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
        std::max({size_t(n) * sizeof(char16_t), mapped_ * 2, mapped_ > 0 ? kHugePageBytes : kFirstBytes});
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

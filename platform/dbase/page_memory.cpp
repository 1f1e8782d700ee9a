#include "platform/dbase/page_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace vestaro::dbase {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;  // the huge page of x86-64 and most others
constexpr size_t kSmallPage = 4096;

size_t roundUp(size_t bytes, size_t grain) { return (bytes + grain - 1) / grain * grain; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;  // allocated, so that the sanitizer watches the slabs' edges
#else
constexpr bool kMapped = true;
#endif

}  // namespace

PageMemory::~PageMemory() {
    for (Slab& slab : slabs_) drop(slab);
}

void PageMemory::drop(Slab& slab) {
    if (!slab.mapping) return;
    if (kMapped)
        ::munmap(slab.mapping, slab.length);
    else
        delete[] slab.mapping;
    slab = Slab{};
}

void PageMemory::setPageBytes(size_t pageBytes) {
    for (Slab& slab : slabs_) drop(slab);
    slabs_.clear();
    pageBytes_ = pageBytes;
    perSlab_ = quint32(std::max<size_t>(1, kHugePage / std::max<size_t>(1, pageBytes)));
}

char* PageMemory::page(quint32 index, quint32 held) {
    const quint32 s = index / perSlab_;
    if (s >= slabs_.size()) slabs_.resize(size_t(s) + 1);
    Slab& slab = slabs_[s];
    if (!slab.pages) {
        const size_t bytes = size_t(perSlab_) * pageBytes_;
        if (!kMapped) {
            slab.mapping = new char[bytes];
            slab.length = bytes;
            slab.pages = slab.mapping;
        } else if (quint64(s + 1) * perSlab_ <= held) {
            // A huge page must start at a multiple of its size: map one more and trim both ends.
            const size_t length = roundUp(bytes, kHugePage);
            void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            char* start = static_cast<char*>(mapped);
            char* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(start), kHugePage));
            if (aligned > start) ::munmap(start, size_t(aligned - start));
            if (const size_t tail = size_t(start + length + kHugePage - (aligned + length)))
                ::munmap(aligned + length, tail);
            ::madvise(aligned, length, MADV_HUGEPAGE);
            slab.mapping = aligned;
            slab.length = length;
            slab.pages = aligned;
        } else {
            const size_t length = roundUp(bytes, kSmallPage);
            void* mapped =
                ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            // Where every mapping gets huge pages, a table of a few records would hold one whole.
            ::madvise(mapped, length, MADV_NOHUGEPAGE);
            slab.mapping = static_cast<char*>(mapped);
            slab.length = length;
            slab.pages = slab.mapping;
        }
    }
    return slab.pages + size_t(index % perSlab_) * pageBytes_;
}

void PageMemory::release(quint32 first, quint32 last) {
    for (quint32 s = (first + perSlab_ - 1) / perSlab_;
         s < slabs_.size() && quint64(s + 1) * perSlab_ <= last; ++s)
        drop(slabs_[s]);
}

void PageMemory::releaseFrom(quint32 index) {
    const size_t keep = (size_t(index) + perSlab_ - 1) / perSlab_;
    for (size_t s = keep; s < slabs_.size(); ++s) drop(slabs_[s]);
    if (slabs_.size() > keep) slabs_.resize(keep);
}

}  // namespace vestaro::dbase

#include "platform/dbase/page_memory.h"

#include <algorithm>

#include "platform/runtime/anonymous_memory.h"

namespace vestaro::dbase {

PageMemory::~PageMemory() {
    for (Slab& slab : slabs_) drop(slab);
    for (Slab& slab : spare_) drop(slab);
}

void PageMemory::drop(Slab& slab) {
    AnonymousMemory::unmap(slab);
    slab = Slab{};
}

void PageMemory::setPageBytes(size_t pageBytes) {
    for (Slab& slab : slabs_) drop(slab);
    slabs_.clear();
    for (Slab& slab : spare_) drop(slab);
    spare_.clear();
    pageBytes_ = pageBytes;
    perSlab_ = quint32(std::max<size_t>(1, kHugePageBytes / std::max<size_t>(1, pageBytes)));
}

char* PageMemory::page(quint32 index, quint32 held) {
    const quint32 s = index / perSlab_;
    if (s >= slabs_.size()) slabs_.resize(size_t(s) + 1);
    Slab& slab = slabs_[s];
    // A slab the file's records fill whole asks for a huge page; a small table's slab never takes
    // one, even where every mapping gets them, so that a table of a few records does not hold one.
    if (!slab.data && !spare_.empty()) {
        slab = spare_.back();
        spare_.pop_back();
    }
    if (!slab.data)
        slab = AnonymousMemory::map(size_t(perSlab_) * pageBytes_, quint64(s + 1) * perSlab_ <= held
                                                                       ? AnonymousMemory::Pages::Huge
                                                                       : AnonymousMemory::Pages::Small);
    return slab.data + size_t(index % perSlab_) * pageBytes_;
}

void PageMemory::release(quint32 first, quint32 last) {
    for (quint32 s = (first + perSlab_ - 1) / perSlab_;
         s < slabs_.size() && quint64(s + 1) * perSlab_ <= last; ++s) {
        if (slabs_[s].data && spare_.size() < kSpareSlabs) {
            spare_.push_back(slabs_[s]);
            slabs_[s] = Slab{};
        } else {
            drop(slabs_[s]);
        }
    }
}

void PageMemory::releaseFrom(quint32 index) {
    const size_t keep = (size_t(index) + perSlab_ - 1) / perSlab_;
    for (size_t s = keep; s < slabs_.size(); ++s) drop(slabs_[s]);
    if (slabs_.size() > keep) slabs_.resize(keep);
}

}  // namespace vestaro::dbase

#pragma once

#include <QtGlobal>
#include <cstddef>
#include <vector>

#include "platform/runtime/anonymous_memory.h"

namespace vestaro::dbase {

// The memory of a table's record pages: slabs of whole pages, each its own anonymous mapping, kept
// while the table is open so that pages read again (after another process's change) cost no new
// memory. A slab filled with the file's records asks for a huge page: reading a file of a hundred
// megabytes then costs a few dozen page faults instead of tens of thousands, and walking its
// records in another order misses the address cache far less. A slab of a small table takes only
// the memory of the pages it touches.
class PageMemory {
public:
    PageMemory() = default;
    ~PageMemory();
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    // Pages of pageBytes each from now on; every slab is given back.
    void setPageBytes(size_t pageBytes);
    // The room of a page, its slab made when first asked for; held: the pages the file's records
    // fill, which tells whether the slab will be full. Throws std::bad_alloc.
    char* page(quint32 index, quint32 held);
    // Gives back the slabs lying wholly among the pages first to last - 1, whose pages hold nothing
    // any more; a few are kept aside for the pages made next (a long append writes its pages out and
    // fills new ones), which then take no fresh memory.
    void release(quint32 first, quint32 last);
    // Gives back every slab past the one holding page index - 1.
    void releaseFrom(quint32 index);

private:
    using Slab = AnonymousMemory;  // its data is the first page's room
    void drop(Slab& slab);

    static constexpr size_t kSpareSlabs = 8;

    size_t pageBytes_ = 0;
    quint32 perSlab_ = 1;  // pages of a slab
    std::vector<Slab> slabs_;
    std::vector<Slab> spare_;  // released whole slabs of this page size, their bytes stale
};

}  // namespace vestaro::dbase

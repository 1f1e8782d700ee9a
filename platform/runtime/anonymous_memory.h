#pragma once

#include <cstddef>

namespace vestaro {

// Memory of its own, outside the allocator, for large runs written once and kept: a table's record
// pages, a long report's texts. Huge memory starts at a huge page and asks for huge pages, so that
// touching it first costs a few page faults instead of thousands. Under AddressSanitizer it is
// allocated instead, so that the sanitizer watches its edges.
struct AnonymousMemory {
    enum class Pages { Any, Small, Huge };  // Small: never huge pages, even where every mapping gets them

    char* data = nullptr;
    size_t bytes = 0;  // as mapped, at least what was asked for

    // Throws std::bad_alloc.
    static AnonymousMemory map(size_t bytes, Pages pages);
    // Gives the memory back; nothing for an empty one.
    static void unmap(const AnonymousMemory& memory);
};

constexpr size_t kHugePageBytes = size_t(2) << 20;  // the huge page of x86-64 and most others

}  // namespace vestaro

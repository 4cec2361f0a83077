/*
 * Sets glibc malloc to keep freed memory for reuse; malloc_trim later hands it back.
 */
#include "base/memory_reuse.h"

#include <malloc.h>

namespace zorvqi {

void keepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_ARENA_MAX, 2);
}

void giveBackFreedMemory() {
  malloc_trim(0);
}

}  // namespace zorvqi

// How the C library's allocator keeps the memory a round frees.
//
// Contract: a round fetches, converts and matches page after page, each in buffers of a few
// hundred kilobytes that are freed as the next page comes. Left to itself glibc gives such
// buffers back to the kernel at once (large blocks are mapped one by one, and each thread's
// heap is trimmed as it shrinks), so every page pays for fresh zeroed memory again: a tenth of a
// steady round's CPU. `keepFreedMemoryForReuse`, called once at program start before any thread
// runs, keeps freed memory for the next allocation instead: blocks below 32 MiB come from the
// heap, a heap is trimmed only past 256 MiB free, and the threads share two heaps, not one
// each. `giveBackFreedMemory` hands what is free back to the kernel; a program that keeps
// running calls it when a round has ended, so an idle program holds no more than it uses.
// Thread safety: `giveBackFreedMemory` may be called from any thread.
#pragma once

namespace zorvqi {

void keepFreedMemoryForReuse();
void giveBackFreedMemory();

}  // namespace zorvqi

#pragma once

namespace orvana::heapTrim {

/// How long the program must have been asked for no trim before the trim runs.
inline constexpr int kQuietMs = 2000;

/// Gives the C library's free heap pages back to the system, kQuietMs after the last call.
///
/// Loading a page, or building and tearing down a window, leaves freed memory inside the heap
/// that the allocator keeps for later; on a long-running browser that is megabytes held for
/// nothing. Calls close together make one trim, run from the event loop once things are quiet.
/// Does nothing where the C library has no trim, or without a running application.
void soon();

/// Trims now; for the quiet timer and for tests.
void now();

} // namespace orvana::heapTrim

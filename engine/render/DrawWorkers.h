// DrawWorkers: the renderer's helper threads for large draws (internal to
// engine/render).
//
// Everything in the engine runs on the main thread except the texture
// loader, the JVM and these workers. They are invisible to game code:
// - Only the renderer uses them, inside one draw call. run() returns when
//   every band of the call is done, so a draw's pixels are final when the
//   draw returns and no worker runs between draws.
// - A band is a range of target rows. Bands of one call never share a row,
//   and the renderer computes each row from its own y alone, so any split
//   over any number of threads gives the bytes one thread gives.
// - A band reads textures and the draw's set-up and writes only its rows of
//   the target (and of a clip mask); it touches no Ref, no node, no log and
//   runs no game code (custom fragment routines are never split).
// - The calling thread takes bands too; one caller at a time (the main
//   thread, or a test's thread).
// - setThreadCount(n): n threads in all, the caller included; 1 runs every
//   band on the caller. The default is the machine's hardware threads, at
//   most 4.
#pragma once

#include <functional>

namespace engine::render_workers {

// Threads taking part in a split draw (the caller included).
int threadCount();
void setThreadCount(int threads);

// Calls band(y0, y1) for consecutive row ranges [y0, y1) covering
// [begin, end), each at most `chunk` rows, spread over the threads; returns
// when all have returned.
void run(int begin, int end, int chunk, const std::function<void(int, int)>& band);

}  // namespace engine::render_workers

// The pieces of one rendering handed out as they are pulled: a render thread of its own feeds a
// short queue and waits while it is full, so rendering keeps only a little ahead of the reader
// and stops when it is closed. Tested by python/tests/test_stream.py.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lofivox/lofivox.h"

namespace lofivox::python {

// For a thread of the module's own, first thing: the C++ runtime came with the module, so a
// thread's exception state is made when first used, and the C library ends the process when it
// cannot make it. Made while memory is there, a bad_alloc later can be thrown and caught.
void makeExceptionState();

// One piece as it was handed out, copied out of the rendering's buffers.
struct StreamPiece {
  std::vector<uint8_t> bytes;  // the samples in `format`
  SampleFormat format = SampleFormat::U8;
  int64_t firstSample = 0;  // where the piece starts in the whole rendering's audio
  std::vector<PhonemeTiming> timings;
  std::vector<MarkTiming> marks;
  std::vector<SpeechEvent> events;
};

// Pieces ready ahead of the reader: half a second of audio.
constexpr size_t QueuedPieces = 2;

class PieceStream {
 public:
  // Starts rendering `text` at once; the options have been checked.
  PieceStream(std::string text, RenderOptions options);
  ~PieceStream();
  PieceStream(const PieceStream&) = delete;
  PieceStream& operator=(const PieceStream&) = delete;

  // The next piece, waiting while none is ready; false once the rendering has ended (or the
  // stream was closed) and every piece was taken. Blocks: call it without the interpreter's
  // lock.
  bool next(StreamPiece& piece);

  // Stops the rendering within a piece and waits for its thread; the pieces not taken are
  // dropped. Closing again does nothing.
  void close();

  // How the rendering ended, once next() has returned false or close() has returned.
  const RenderResult& result() const { return result_; }
  // Out of memory in the render thread: next() then returns false and this says so.
  bool outOfMemory() const { return outOfMemory_; }

  // Samples handed to the queue so far: how far the rendering has come.
  int64_t samplesRendered();

 private:
  void render();
  SinkReply take(const AudioPiece& piece, EventState& events);

  const std::string text_;
  const RenderOptions options_;
  CancelToken cancel_;
  std::mutex mutex_;                 // guards everything below but the thread
  std::condition_variable changed_;  // a piece queued or taken, the end, a close
  std::deque<StreamPiece> queue_;    // at most QueuedPieces
  bool finished_ = false;            // the render thread is done
  bool closing_ = false;             // close() was asked for
  bool outOfMemory_ = false;         // the render thread ran out of memory
  int64_t samplesRendered_ = 0;      // samples queued so far
  RenderResult result_;              // written by the render thread before finished_
  std::mutex joining_;               // one close() at a time waits for the thread
  std::thread thread_;
};

}  // namespace lofivox::python

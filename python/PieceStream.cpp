// The pieces of one rendering handed out as they are pulled, through a short queue filled by a
// render thread of its own. Tested by python/tests/test_stream.py.
#include "python/PieceStream.h"

#include <exception>
#include <new>
#include <utility>

namespace lofivox::python {

PieceStream::PieceStream(std::string text, RenderOptions options)
    : text_(std::move(text)), options_(std::move(options)) {
  thread_ = std::thread([this] { render(); });
}

PieceStream::~PieceStream() {
  close();
}

void makeExceptionState() {
  // (Kept in a volatile: the call is pure, and would otherwise be left out.)
  [[maybe_unused]] volatile int made = std::uncaught_exceptions();
}

void PieceStream::render() {
  makeExceptionState();
  EventState events;
  RenderResult result;
  bool outOfMemory = false;
  try {
    result = renderPieces(
        text_, options_, [&](const AudioPiece& piece) { return take(piece, events); }, &cancel_);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  result_ = std::move(result);
  outOfMemory_ = outOfMemory_ || outOfMemory;
  finished_ = true;
  changed_.notify_all();
}

// Copies the piece, then waits for room in the queue; a close stops the rendering here.
SinkReply PieceStream::take(const AudioPiece& piece, EventState& events) {
  StreamPiece copy;
  try {
    const size_t width = piece.format == SampleFormat::S16LE ? 2 : 1;
    copy.bytes.assign(piece.bytes, piece.bytes + piece.samples * width);
    copy.format = piece.format;
    copy.firstSample = piece.firstSample;
    copy.timings.assign(piece.timings, piece.timings + piece.timingCount);
    copy.marks.assign(piece.marks, piece.marks + piece.markCount);
    copy.events = pieceEvents(piece, events);
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> lock(mutex_);
    outOfMemory_ = true;
    return SinkReply::Failed;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return closing_ || queue_.size() < QueuedPieces; });
  if (closing_) return SinkReply::Stop;
  queue_.push_back(std::move(copy));
  samplesRendered_ += static_cast<int64_t>(piece.samples);
  changed_.notify_all();
  return SinkReply::Continue;
}

bool PieceStream::next(StreamPiece& piece) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !queue_.empty() || finished_; });
  if (queue_.empty()) return false;
  piece = std::move(queue_.front());
  queue_.pop_front();
  changed_.notify_all();
  return true;
}

void PieceStream::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    queue_.clear();
    changed_.notify_all();
  }
  // The token stops a passage that is still being rendered; the queue's wait ends at once.
  cancel_.cancel();
  std::lock_guard<std::mutex> lock(joining_);
  if (thread_.joinable()) thread_.join();
}

int64_t PieceStream::samplesRendered() {
  std::lock_guard<std::mutex> lock(mutex_);
  return samplesRendered_;
}

}  // namespace lofivox::python

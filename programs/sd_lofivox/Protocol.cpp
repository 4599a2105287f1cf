// The wire of speech-dispatcher's module protocol: reading lines and blocks, writing replies,
// events and framed audio. Tested by tests/SpeechdModule_test.cpp.
#include "programs/sd_lofivox/Protocol.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lofivox::speechd {

// Turns the module protocol's byte stream into lines and blocks, and frames replies, events and
// audio for the way back. LineReader appends what it reads to one buffer and hands out lines from
// a moving start offset, so leftover bytes wait for the next call. Writer builds each reply or
// frame completely before passing it to its sink, and the first sink failure silences it for good.
LineReader::LineReader(int fd) : fd_(fd) {}

LineReader::LineReader(std::string_view bytes) : fd_(-1), buffer_(bytes), ended_(true) {}

// Needs no descriptor access: false means that the buffered bytes do not yet make a line, and the
// caller decides whether to read more.
bool LineReader::takeBufferedLine(std::string& line) {
  for (;;) {
    const size_t lf = buffer_.find('\n', start_);
    if (lf == std::string::npos) {
      if (buffer_.size() - start_ > MaxLine) {
        // Keep the head of an over-long line and drop the rest of it as it comes.
        if (!dropping_) {
          std::fputs("sd_lofivox: a line longer than 4 MiB: the rest of it is left out\n", stderr);
          line.assign(buffer_, start_, MaxLine);
          dropping_ = true;
          buffer_.clear();
          start_ = 0;
          return true;
        }
        buffer_.clear();
        start_ = 0;
      }
      if (!ended_ || start_ >= buffer_.size()) return false;
      // The input ended inside a line: that line is the last one.
      if (dropping_) {
        buffer_.clear();
        start_ = 0;
        dropping_ = false;
        return false;
      }
      line.assign(buffer_, start_, std::string::npos);
      buffer_.clear();
      start_ = 0;
      return true;
    }
    // What lies before this LF is the tail of a line whose head was already returned, so it is
    // skipped and the search goes on behind it.
    if (dropping_) {
      dropping_ = false;
      start_ = lf + 1;
      continue;
    }
    // An over-long line can arrive together with its LF, so the limit is applied here too.
    line.assign(buffer_, start_, std::min(lf - start_, MaxLine));
    start_ = lf + 1;
    // Erasing moves the remaining bytes, so it waits until the used part is over 64 KiB and more
    // than half the buffer: with 70000 of 100000 bytes used, 30000 are moved.
    if (start_ > 65536 && start_ * 2 > buffer_.size()) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
    return true;
  }
}

// Does at most one successful read of up to 64 KiB. True does not promise new bytes when `wait` is
// false, and a read error counts as the end of input.
bool LineReader::fill(bool wait) {
  if (ended_ || fd_ < 0) {
    ended_ = true;
    return false;
  }
  if (!wait) {
    pollfd p{fd_, POLLIN, 0};
    int ready;
    do ready = ::poll(&p, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return true;  // nothing yet (or poll failed: try again later)
  }
  char chunk[65536];
  ssize_t n;
  do n = ::read(fd_, chunk, sizeof chunk);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(n));
  return true;
}

bool LineReader::readLine(std::string& line) {
  for (;;) {
    // Tried again after the end is seen, because only then is a last line without LF handed out.
    if (takeBufferedLine(line)) return true;
    if (ended_) return false;
    fill(true);
  }
}

bool LineReader::pollLine(std::string& line) {
  if (takeBufferedLine(line)) return true;
  if (ended_) return false;
  // The result is ignored: even at the end of input the buffer may hold a last line.
  fill(false);
  return takeBufferedLine(line);
}

bool readBlock(LineReader& reader, std::vector<std::string>& lines) {
  return readBlock([&reader](std::string& line) { return reader.readLine(line); }, lines);
}

bool readBlock(const NextLine& next, std::vector<std::string>& lines) {
  lines.clear();
  size_t kept = 0;
  bool dropped = false;
  std::string line;
  while (next(line)) {
    // Compared before the dot is removed, so a sent ".." becomes the text "." and does not end the
    // block.
    if (line == BlockEnd) return true;
    if (line.size() >= 2 && line[0] == '.' && line[1] == '.') line.erase(0, 1);
    if (kept + line.size() > MaxBlockBytes) {
      if (!dropped) {
        std::fputs("sd_lofivox: a block longer than 16 MiB: the rest of it is left out\n", stderr);
      }
      dropped = true;
      // Reading goes on to the "." line, or the remaining text would be taken for commands.
      continue;
    }
    // The extra 1 makes empty lines count towards the limit as well.
    kept += line.size() + 1;
    lines.push_back(line);
  }
  return false;
}

namespace {

// A write may take only part of the bytes, so it repeats from where the last one stopped.
bool writeAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Writer::Writer(int fd)
    : sink_([fd](const char* bytes, size_t count) { return writeAll(fd, bytes, count); }) {}

Writer::Writer(Sink sink) : sink_(std::move(sink)) {}

void Writer::write(std::string_view bytes) {
  if (broken_) return;
  if (!sink_(bytes.data(), bytes.size())) broken_ = true;
}

void Writer::line(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  out.append(text);
  out.push_back('\n');
  write(out);
}

// A line break inside one line of a reply would end it early and turn the rest into a
// command reply of its own; it is sent as a space.
static std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

void Writer::reply(std::string_view code, const std::vector<std::string>& lines,
                   std::string_view last) {
  std::string out;
  for (const std::string& text : lines) {
    out.append(code);
    out.push_back('-');
    out.append(oneLine(text));
    out.push_back('\n');
  }
  out.append(last);
  out.push_back('\n');
  write(out);
}

// Sends "700-NAME", then "700 INDEX MARK".
void Writer::mark(std::string_view name) {
  reply("700", {std::string(name)}, Event::Mark);
}

void appendEscaped(std::string& out, uint8_t byte) {
  // LF (0x0A) travels as 7D 2A and 0x7D as 7D 5D; the same XOR restores the byte.
  if (byte == '\n' || byte == AudioEscape) {
    out.push_back(static_cast<char>(AudioEscape));
    out.push_back(static_cast<char>(byte ^ 0x20));
  } else {
    out.push_back(static_cast<char>(byte));
  }
}

void Writer::audio(const int16_t* samples, size_t count, int rate) {
  frame_.clear();
  frame_.append("705-bits=16\n705-num_channels=1\n705-sample_rate=");
  frame_.append(std::to_string(rate));
  frame_.append("\n705-num_samples=");
  frame_.append(std::to_string(count));
  frame_.append("\n705-big_endian=0\n705-AUDIO");
  // Pushed on its own because appending a C string stops at its NUL.
  frame_.push_back('\0');
  for (size_t i = 0; i < count; ++i) {
    const uint16_t word = static_cast<uint16_t>(samples[i]);
    // Shifting gives the low byte first on any host: sample 0x0A7D goes out as 7D 5D 7D 2A.
    appendEscaped(frame_, static_cast<uint8_t>(word & 0xFF));
    appendEscaped(frame_, static_cast<uint8_t>(word >> 8));
  }
  frame_.push_back('\n');
  frame_.append(Event::Audio);
  frame_.push_back('\n');
  write(frame_);
}

}  // namespace lofivox::speechd

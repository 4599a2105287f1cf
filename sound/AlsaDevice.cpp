// The ALSA back-end: unsigned 8-bit mono samples written to a PCM and drained.
#include <alsa/asoundlib.h>

#include <cstring>

#include "sound/SoundDevice.h"
#include "sound/WaveImage.h"

namespace lofivox {

static snd_pcm_t* stream = nullptr;  // the open playback stream, if any

namespace {

bool fail(std::string& error, const char* what, int code) {
  error = std::string(what) + ": " + snd_strerror(code);
  return false;
}

// The library's own messages would go to standard error beside ours; the reason of a failure
// reaches the user once, in our words, through `error`.
void quietErrors(const char*, int, const char*, int, const char*, ...) {}

void silenceLibraryMessages() {
  snd_lib_error_set_handler(quietErrors);
}

uint32_t readLittleEndian32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

bool openSoundStream(const std::string& device, int rate, std::string& error) {
  if (stream != nullptr) closeSoundStream(error);
  silenceLibraryMessages();
  const char* name = device.empty() ? "default" : device.c_str();
  int code = snd_pcm_open(&stream, name, SND_PCM_STREAM_PLAYBACK, 0);
  if (code < 0) {
    stream = nullptr;
    return fail(error, (std::string("cannot open sound device \"") + name + "\"").c_str(), code);
  }
  // About 0.1 s of latency: enough to ride out scheduling, short enough to start at once.
  code = snd_pcm_set_params(stream, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                            static_cast<unsigned>(rate), 1, 100000);
  if (code < 0) {
    snd_pcm_close(stream);
    stream = nullptr;
    return fail(error, "cannot set up the sound device for 8-bit mono", code);
  }
  return true;
}

bool writeSoundStream(const uint8_t* samples, size_t count, std::string& error) {
  if (stream == nullptr) {
    error = "no sound stream is open";
    return false;
  }
  while (count > 0) {
    snd_pcm_sframes_t written = snd_pcm_writei(stream, samples, count);
    if (written < 0) {
      written = snd_pcm_recover(stream, static_cast<int>(written), 1);
      if (written < 0)
        return fail(error, "cannot write to the sound device", static_cast<int>(written));
      continue;
    }
    samples += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool closeSoundStream(std::string& error) {
  if (stream == nullptr) return true;
  const int code = snd_pcm_drain(stream);
  snd_pcm_close(stream);
  stream = nullptr;
  if (code < 0) return fail(error, "cannot drain the sound device", code);
  return true;
}

bool playWaveImage(const uint8_t* image, size_t length, const std::string& device,
                   std::string& error) {
  if (image == nullptr || length < WaveHeaderSize) {
    error = "no sound image to play";
    return false;
  }
  const int rate = static_cast<int>(readLittleEndian32(image + 24));
  if (!openSoundStream(device, rate, error)) return false;
  const bool written = writeSoundStream(image + WaveHeaderSize, length - WaveHeaderSize, error);
  std::string closeError;
  const bool closed = closeSoundStream(closeError);
  if (written && !closed) error = closeError;
  return written && closed;
}

std::vector<std::string> listSoundDevices() {
  std::vector<std::string> devices;
  silenceLibraryMessages();
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) < 0) return devices;
  for (void** hint = hints; *hint != nullptr; ++hint) {
    char* name = snd_device_name_get_hint(*hint, "NAME");
    char* description = snd_device_name_get_hint(*hint, "DESC");
    char* direction = snd_device_name_get_hint(*hint, "IOID");
    if (name != nullptr && (direction == nullptr || std::strcmp(direction, "Output") == 0)) {
      std::string line = name;
      line += '\t';
      if (description != nullptr) {
        for (const char* c = description; *c; ++c) line += (*c == '\n') ? ' ' : *c;
      }
      devices.push_back(line);
    }
    free(name);
    free(description);
    free(direction);
  }
  snd_device_name_free_hint(hints);
  return devices;
}

}  // namespace lofivox

// The ALSA back-end: mono samples (unsigned 8-bit, or signed 16-bit little-endian) written to
// a PCM and drained. The ALSA
// library is loaded on first use, so that a run which only writes files never pays for it.
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "sound/SoundDevice.h"
#include "sound/WaveHeader.h"

namespace lofivox {

namespace {

// The ALSA entry points in use, resolved from the shared library when it is first needed.
// Loading it at program start costs a run that never plays more than all of its rendering.
struct AlsaLibrary {
  decltype(&::snd_strerror) snd_strerror;
  decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler;
  decltype(&::snd_pcm_open) snd_pcm_open;
  decltype(&::snd_pcm_set_params) snd_pcm_set_params;
  decltype(&::snd_pcm_close) snd_pcm_close;
  decltype(&::snd_pcm_writei) snd_pcm_writei;
  decltype(&::snd_pcm_recover) snd_pcm_recover;
  decltype(&::snd_pcm_drain) snd_pcm_drain;
  decltype(&::snd_pcm_drop) snd_pcm_drop;
  decltype(&::snd_device_name_hint) snd_device_name_hint;
  decltype(&::snd_device_name_get_hint) snd_device_name_get_hint;
  decltype(&::snd_device_name_free_hint) snd_device_name_free_hint;
};

AlsaLibrary alsa;           // all null until loadAlsa has succeeded
bool alsaLoaded = false;    // every entry of `alsa` is resolved
std::string alsaLoadError;  // why loading failed, empty before the first attempt

template <typename Function>
bool resolve(void* library, const char* name, Function& entry) {
  entry = reinterpret_cast<Function>(dlsym(library, name));
  return entry != nullptr;
}

std::mutex alsaLoading;  // held while the library is loaded or its state read

bool loadAlsa(std::string& error) {
  std::lock_guard<std::mutex> lock(alsaLoading);
  if (alsaLoaded) return true;
  if (!alsaLoadError.empty()) {
    error = alsaLoadError;
    return false;
  }
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    alsaLoadError = std::string("cannot load the ALSA library: ") + (reason ? reason : "");
    error = alsaLoadError;
    return false;
  }
  AlsaLibrary a{};
  const bool resolved =
      resolve(library, "snd_strerror", a.snd_strerror) &&
      resolve(library, "snd_lib_error_set_handler", a.snd_lib_error_set_handler) &&
      resolve(library, "snd_pcm_open", a.snd_pcm_open) &&
      resolve(library, "snd_pcm_set_params", a.snd_pcm_set_params) &&
      resolve(library, "snd_pcm_close", a.snd_pcm_close) &&
      resolve(library, "snd_pcm_writei", a.snd_pcm_writei) &&
      resolve(library, "snd_pcm_recover", a.snd_pcm_recover) &&
      resolve(library, "snd_pcm_drain", a.snd_pcm_drain) &&
      resolve(library, "snd_pcm_drop", a.snd_pcm_drop) &&
      resolve(library, "snd_device_name_hint", a.snd_device_name_hint) &&
      resolve(library, "snd_device_name_get_hint", a.snd_device_name_get_hint) &&
      resolve(library, "snd_device_name_free_hint", a.snd_device_name_free_hint);
  if (!resolved) {
    dlclose(library);
    alsaLoadError = "cannot load the ALSA library: an entry point is missing";
    error = alsaLoadError;
    return false;
  }
  alsa = a;
  alsaLoaded = true;
  return true;
}

bool fail(std::string& error, const char* what, int code) {
  error = std::string(what) + ": " + alsa.snd_strerror(code);
  return false;
}

// The library's own messages would go to standard error beside ours; the reason of a failure
// reaches the user once, in our words, through `error`.
void quietErrors(const char*, int, const char*, int, const char*, ...) {}

void silenceLibraryMessages() {
  alsa.snd_lib_error_set_handler(quietErrors);
}

uint32_t readLittleEndian32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

bool SoundStream::open(const std::string& device, int rate, int bits, std::string& error) {
  if (handle_ != nullptr) drain(error);
  if (!loadAlsa(error)) return false;
  silenceLibraryMessages();
  const char* name = device.empty() ? "default" : device.c_str();
  snd_pcm_t* stream = nullptr;
  int code = alsa.snd_pcm_open(&stream, name, SND_PCM_STREAM_PLAYBACK, 0);
  if (code < 0) {
    return fail(error, (std::string("cannot open sound device \"") + name + "\"").c_str(), code);
  }
  // About 0.1 s of latency: enough to ride out scheduling, short enough to start at once.
  const bool sixteen = bits == 16;
  code = alsa.snd_pcm_set_params(stream, sixteen ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8,
                                 SND_PCM_ACCESS_RW_INTERLEAVED, 1, static_cast<unsigned>(rate), 1,
                                 100000);
  if (code < 0) {
    alsa.snd_pcm_close(stream);
    return fail(error,
                sixteen ? "cannot set up the sound device for 16-bit mono"
                        : "cannot set up the sound device for 8-bit mono",
                code);
  }
  handle_ = stream;
  bytesPerSample_ = sixteen ? 2 : 1;
  return true;
}

bool SoundStream::write(const uint8_t* samples, size_t count, std::string& error) {
  snd_pcm_t* const stream = static_cast<snd_pcm_t*>(handle_);
  if (stream == nullptr) {
    error = "no sound stream is open";
    return false;
  }
  // ALSA counts frames: one sample of the stream's width.
  count /= static_cast<size_t>(bytesPerSample_);
  while (count > 0) {
    snd_pcm_sframes_t written = alsa.snd_pcm_writei(stream, samples, count);
    if (written < 0) {
      written = alsa.snd_pcm_recover(stream, static_cast<int>(written), 1);
      if (written < 0)
        return fail(error, "cannot write to the sound device", static_cast<int>(written));
      continue;
    }
    samples += static_cast<size_t>(written) * static_cast<size_t>(bytesPerSample_);
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool SoundStream::drain(std::string& error) {
  snd_pcm_t* const stream = static_cast<snd_pcm_t*>(handle_);
  if (stream == nullptr) return true;
  const int code = alsa.snd_pcm_drain(stream);
  alsa.snd_pcm_close(stream);
  handle_ = nullptr;
  if (code < 0) return fail(error, "cannot drain the sound device", code);
  return true;
}

void SoundStream::stop() {
  snd_pcm_t* const stream = static_cast<snd_pcm_t*>(handle_);
  if (stream == nullptr) return;
  alsa.snd_pcm_drop(stream);
  alsa.snd_pcm_close(stream);
  handle_ = nullptr;
}

bool playWaveImage(const uint8_t* image, size_t length, const std::string& device,
                   std::string& error) {
  if (image == nullptr || length < WaveHeaderSize) {
    error = "no sound image to play";
    return false;
  }
  const int rate = static_cast<int>(readLittleEndian32(image + 24));
  SoundStream stream;
  if (!stream.open(device, rate, 8, error)) return false;
  const bool written = stream.write(image + WaveHeaderSize, length - WaveHeaderSize, error);
  std::string closeError;
  const bool closed = stream.drain(closeError);
  if (written && !closed) error = closeError;
  return written && closed;
}

std::vector<std::string> listSoundDevices() {
  std::vector<std::string> devices;
  void** hints = nullptr;
  std::string error;
  if (!loadAlsa(error)) return devices;
  silenceLibraryMessages();
  if (alsa.snd_device_name_hint(-1, "pcm", &hints) < 0) return devices;
  for (void** hint = hints; *hint != nullptr; ++hint) {
    char* name = alsa.snd_device_name_get_hint(*hint, "NAME");
    char* description = alsa.snd_device_name_get_hint(*hint, "DESC");
    char* direction = alsa.snd_device_name_get_hint(*hint, "IOID");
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
  alsa.snd_device_name_free_hint(hints);
  return devices;
}

}  // namespace lofivox

// A program of one's own that speaks through the installed lofivox library: it renders a
// sentence into a WAV file.
#include <lofivox/lofivox.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "hello.wav";
  lofivox::RenderOptions options;
  options.voice.pitch = 70;
  lofivox::RenderResult result;
  const std::vector<uint8_t> image =
      lofivox::renderWave("Hello from a program of my own.", options, &result);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 1;
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
  std::printf("%s: %lld samples, phonemes:%s\n", path, static_cast<long long>(result.samples),
              result.phonemes.empty() ? "" : result.phonemes[0].c_str());
  return result.ok ? 0 : 1;
}

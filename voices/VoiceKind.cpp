// Voice names read once into VoiceKind, and what each voice writes.
#include <iterator>

#include "voices/VoiceRenderer.h"

namespace lofivox {

namespace {

struct VoiceName {
  const char* name;  // as RenderOptions::voiceName writes it
  VoiceKind kind;
};
constexpr VoiceName VoiceNames[] = {
    {"classic", VoiceKind::Classic},
    {"clear", VoiceKind::Clear},
};

}  // namespace

bool parseVoiceKind(std::string_view name, VoiceKind& kind) {
  for (const VoiceName& v : VoiceNames) {
    if (name == v.name) {
      kind = v.kind;
      return true;
    }
  }
  return false;
}

SampleFormat sampleFormatOf(VoiceKind kind) {
  return kind == VoiceKind::Clear ? SampleFormat::S16LE : SampleFormat::U8;
}

}  // namespace lofivox

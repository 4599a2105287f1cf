// Markup in a build without an XML parser (the page): SSML is refused as readSsml refuses it,
// and the rendering of markup is left out of the build.
#include "api/MarkupRender.h"
#include "api/PassageRender.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {

MarkupPlan planMarkup(std::string_view markup, const RenderOptions&, RenderResult& result) {
  MarkupPlan plan;
  plan.ssml = readSsml(markup);
  fail(result, plan.ssml.error);
  return plan;
}

RenderResult renderMarkup(std::string_view markup, const RenderOptions& options, const PieceSink&,
                          const CancelToken*) {
  RenderResult result;
  VoiceKind kind = VoiceKind::Classic;
  parseVoiceKind(options.voiceName, kind);
  result.format = sampleFormatOf(kind);
  planMarkup(markup, options, result);
  return result;
}

}  // namespace lofivox

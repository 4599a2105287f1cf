// SSML rendered segment by segment: each text with its own voice values, breaks as silence,
// marks at their sample. Tested by tests/MarkupRender_test.cpp.
#pragma once

#include <string_view>

#include "lofivox/lofivox.h"
#include "markup/Ssml.h"

namespace lofivox {

// What renderPieces (and so renderStream and renderWave) does when options.ssml is set: the
// pieces of all segments in order, each mark handed out with the piece that starts at it.
RenderResult renderMarkup(std::string_view markup, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel);

// The options one segment is rendered with: the voice scaled by the segment's prosody.
RenderOptions segmentOptions(const RenderOptions& options, const Segment& segment);

}  // namespace lofivox

// The tagger's model given at run time, for the page's build (-DLOFIVOX_TAGGER_TABLE=LOADED):
// none until the page's door hands over the table file, so that every word is tagged Unknown,
// then that model for the rest of the program's life. Covered by web/test/page.test.js and
// web/test/package.test.js; the reading of the file by tests/TableFile_test.cpp.
#include "tagger/TaggerFile.h"

namespace lofivox {

namespace {

// The one piece of state the model has: written once by useTaggerModel, before any rendering
// reads English with it (the page's door loads it first), and never changed after.
LoadedTaggerModel loaded;
bool given = false;
TaggerModel current{nullptr, nullptr, {{}, nullptr, 0}, {{}, nullptr, 0}, {}, {}, 0};

}  // namespace

const TaggerModel& taggerModel() {
  return current;
}

bool useTaggerModel(std::string_view file, std::string& error) {
  if (given) {
    error = "the tagger's model is given already";
    return false;
  }
  if (!readTaggerModel(file, loaded, error)) return false;
  given = true;
  current = loaded.view();
  return true;
}

}  // namespace lofivox

# The fuzz targets with their limits, shared by ci.sh and run.sh: name, longest input in bytes,
# and the runs each gets in CI, about ten seconds of one core each (the targets that speak
# render seconds of sound per input, and translating a long text tries many cut points).
FUZZ_TARGETS=(
  "TranslateBuffer_fuzz 256 10000"
  "SpeakText_fuzz 1200 1000"
  "PhonemeText_fuzz 2100 4000"
  "RenderApi_fuzz 4096 400"
  "Normalizer_fuzz 2048 1300"
  "Ssml_fuzz 2048 2000"
  "Dictionary_fuzz 4096 8000"
  "SpeechdProtocol_fuzz 4096 800"
  "TableFile_fuzz 16384 200000"
)

# Configures and builds the targets in the build directory $1.
build_fuzz_targets() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DLOFIVOX_SOUND=silent -DLOFIVOX_FUZZ=ON -DLOFIVOX_TESTS=OFF >/dev/null
  local names=()
  for entry in "${FUZZ_TARGETS[@]}"; do names+=("${entry%% *}"); done
  ninja -C "$1" "${names[@]}"
}

#!/usr/bin/env bash
# Makes the listening bench's virtual environment for the neural judges and voice (bench/.venv,
# or the folder given): the pinned packages of bench/judges-requirements.txt from the package
# registry, then the three models fetched once into the model hub's cache by name (the same
# loading the judges do later: wav2vec2 base 960h, whisper base, piper's en_US-ljspeech-medium),
# so that the first run does not stall. Not part of CI; the product never needs it.
#
# usage: bash bench/judges-env.sh [VENV]     (about 6 GB: torch comes with its GPU libraries)
# The hub's HF_* settings in the environment pass through to the downloads as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
venv=${1:-$here/.venv}
[[ -x $venv/bin/python ]] || python3 -m venv "$venv"
"$venv/bin/pip" install --quiet -r "$here/judges-requirements.txt"
"$venv/bin/python" - <<'PY'
from huggingface_hub import hf_hub_download
from transformers import Wav2Vec2ForCTC, Wav2Vec2Processor, WhisperForConditionalGeneration, WhisperProcessor
from transformers.utils import logging

logging.set_verbosity_error()

for name, model, processor in (("facebook/wav2vec2-base-960h", Wav2Vec2ForCTC, Wav2Vec2Processor),
                               ("openai/whisper-base", WhisperForConditionalGeneration, WhisperProcessor)):
    processor.from_pretrained(name)
    model.from_pretrained(name)
for suffix in ("", ".json"):
    hf_hub_download("rhasspy/piper-voices", "en/en_US/ljspeech/medium/en_US-ljspeech-medium.onnx" + suffix)
print("judges-env.sh: the judges' models are in the hub's cache")
PY
echo "judges-env.sh: ready: $venv"

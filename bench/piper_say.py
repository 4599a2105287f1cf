#!/usr/bin/env python3
"""Speaks English into a WAV file with the neural voice piper en_US-ljspeech-medium, the listening
bench's top anchor (bench/listen.sh runs it as an engine; the voice is not part of lofivox).

usage: piper_say.py WAV TEXT...

Run with the bench's virtual environment (bash bench/judges-env.sh). The voice comes from the
model hub by name (rhasspy/piper-voices), through the hub's client and its cache. The voice draws
noise inside its network (the phonemes' lengths and the generator's noise); the runtime's seed is
fixed before the session is made, and each call is a process of its own on one thread, so the
same text gives the same samples whichever sentences come before it and however many run at once.
"""
import json
import sys
import wave

REPO = "rhasspy/piper-voices"
VOICE = "en/en_US/ljspeech/medium/en_US-ljspeech-medium.onnx"
SEED = 1


def load_voice():
    """The voice with a one-thread session whose random draws start from SEED."""
    import onnxruntime
    from huggingface_hub import hf_hub_download
    from piper.config import PiperConfig
    from piper.phonemize_espeak import ESPEAK_DATA_DIR
    from piper.voice import PiperVoice

    model = hf_hub_download(REPO, VOICE)
    config = hf_hub_download(REPO, VOICE + ".json")
    onnxruntime.set_seed(SEED)
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    options.inter_op_num_threads = 1
    session = onnxruntime.InferenceSession(model, sess_options=options, providers=["CPUExecutionProvider"])
    with open(config, encoding="utf-8") as f:
        settings = PiperConfig.from_dict(json.load(f))
    return PiperVoice(config=settings, session=session, espeak_data_dir=ESPEAK_DATA_DIR, download_dir=None)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: piper_say.py WAV TEXT...")
    voice = load_voice()
    with wave.open(sys.argv[1], "wb") as out:
        voice.synthesize_wav(" ".join(sys.argv[2:]), out)


if __name__ == "__main__":
    main()

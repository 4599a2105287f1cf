# The pitch track's values (Hz, one a line) of every sound file a list names, appended to
# LIST.values: what bench/listen.sh and bench/voice-presets.sh take the median F0 from.
# Run as: praat --run bench/pitch-values.praat LIST CEILING_HZ
form Pitch values
  sentence list
  positive ceiling 500
endform
strings = Read Strings from raw text file: list$
n = Get number of strings
for i to n
  selectObject: strings
  file$ = Get string: i
  sound = Read from file: file$
  pitch = To Pitch: 0, 60, ceiling
  frames = Get number of frames
  for f to frames
    v = Get value in frame: f, "Hertz"
    if v <> undefined
      appendFileLine: list$ + ".values", fixed$ (v, 1)
    endif
  endfor
  removeObject: sound, pitch
endfor

// Tests of the Waveform stage (to be written with the stage).
#include <gtest/gtest.h>

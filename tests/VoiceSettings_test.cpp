// Tests of the VoiceSettings stage (to be written with the stage).
#include <gtest/gtest.h>

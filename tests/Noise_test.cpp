// Tests of the Noise stage (to be written with the stage).
#include <gtest/gtest.h>

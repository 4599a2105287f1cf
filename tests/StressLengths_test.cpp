// Tests of the StressLengths stage (to be written with the stage).
#include <gtest/gtest.h>

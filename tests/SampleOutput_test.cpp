// Tests of the SampleOutput stage (to be written with the stage).
#include <gtest/gtest.h>

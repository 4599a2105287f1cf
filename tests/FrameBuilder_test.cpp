// Tests of the FrameBuilder stage (to be written with the stage).
#include <gtest/gtest.h>

// Tests of the PlosivesPauses stage (to be written with the stage).
#include <gtest/gtest.h>

// Tests of the RuleSet stage (to be written with the stage).
#include <gtest/gtest.h>

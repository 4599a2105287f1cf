// Tests of the RuleTranslator stage (to be written with the stage).
#include <gtest/gtest.h>

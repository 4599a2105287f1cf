// Tests of the RewriteRules stage (to be written with the stage).
#include <gtest/gtest.h>

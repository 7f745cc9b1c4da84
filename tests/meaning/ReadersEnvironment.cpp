// Every reader the program has reads in these tests, installed once at the
// start as a program without the composition root does: a reader added to the
// program is met here too, and one left out of it makes these tests fail.
#include "tests/ReadersEnvironment.h"

QNTEST_READERS_ENVIRONMENT

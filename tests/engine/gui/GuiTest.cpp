#include <gtest/gtest.h>
int Dummy;

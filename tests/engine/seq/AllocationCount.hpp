#pragma once
#include <cstddef>

// Every allocation of this test program so far (global operator new is replaced to count).
size_t AllocationCount();

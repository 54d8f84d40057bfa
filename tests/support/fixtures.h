#pragma once
// Level images built by our own code for the tests (no level file comes from anywhere else).

#include <cstdint>
#include <string>
#include <vector>

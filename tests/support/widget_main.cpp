// Runs widget tests under one application object on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    EditorApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

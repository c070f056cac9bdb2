// The app tests run inside one application object (widgets, events, the 999 handler).
#include "app/UApplication.h"
#include "app/UdFbSchema.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Also when run outside ctest (test discovery at build time): no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        TApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    // The client's threads end before the leak check runs at exit.
    ShutdownFirebirdClient();
    return result;
}

// main() of the window test programs: WebEngine and the application object
// must exist before any test makes a browser, and only once per process.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/web/web_setup.h"

#include <cstring>

int main(int argc, char** argv) {
    // Listing the tests (at build time) needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    }
    platform::qt::web::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

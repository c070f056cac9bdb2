// The result-view tests need one QApplication for the whole test program.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

namespace {

class GuiApp : public ::testing::Environment {
public:
    void SetUp() override {
        // An offscreen platform is set only when none is given, so the tests run without a
        // display; it must be set before the QApplication is built.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        App = new QApplication(Argc, Argv);
    }
    void TearDown() override {
        delete App;
        App = nullptr;
    }

private:
    static inline int Argc = 1;
    static inline char Name[] = "test_results";
    // QApplication needs argc and argv to stay valid for its whole lifetime, so they live in
    // static storage.
    static inline char* Argv[] = {Name, nullptr};
    QApplication* App = nullptr;
};

// The environment is registered during static initialisation, before the tests run, and gtest
// takes ownership of it.
[[maybe_unused]] ::testing::Environment* const Registered =
    ::testing::AddGlobalTestEnvironment(new GuiApp);

} // namespace

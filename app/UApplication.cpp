#include "app/UApplication.h"

#include "model/UoDef.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        LogApplicationException(e);
    } catch (...) {
        LogUnknownApplicationException();
    }
    return false;
}

void LogApplicationException(const std::exception& e) {
    LogHlaseni(999, std::string("Vyjímka aplikace: ") + e.what());
}

void LogUnknownApplicationException() {
    LogHlaseni(999, "Vyjímka aplikace: neznámá chyba");
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        LogApplicationException(e);
    } catch (...) {
        LogUnknownApplicationException();
    }
}

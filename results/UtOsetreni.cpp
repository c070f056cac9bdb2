/*
 * Logs exceptions from event handlers as message 999, with the exception's text or a fixed text
 * for a thrown value that is no std::exception.
 */
#include "results/UtOsetreni.h"

#include "model/UoDef.h"

#include <string>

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
        // catch (...) takes a thrown value of any type, so nothing leaves RunGuarded.
        LogUnknownApplicationException();
    }
}

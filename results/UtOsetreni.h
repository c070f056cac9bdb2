// The error handling of the program's event handlers: an exception that escapes a handler
// is logged as message 999 and the program goes on.
#pragma once

#include <exception>
#include <functional>

// Logs 999 "Vyjímka aplikace: " + the exception's message.
void LogApplicationException(const std::exception& e);
void LogUnknownApplicationException();

// Runs a handler; an exception it throws is logged as 999 instead of leaving the handler.
void RunGuarded(const std::function<void()>& handler);

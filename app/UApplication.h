// The application object: every exception that escapes an event handler is logged as
// message 999 and the program goes on, as with the event loop of the original platform.
#pragma once

#include "results/UtOsetreni.h"

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's Czech translation, so that Qt's own texts (standard buttons, file and print
// dialogs) speak the program's language. Returns false, with message 24, when the
// translation is not installed; the program then goes on with Qt's English texts.
bool LoadQtTranslation(QCoreApplication& app);

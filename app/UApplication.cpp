/*
 * Sets up the application object: Qt's Czech translation is loaded at start-up, and notify catches
 * every exception from event delivery and logs it.
 */
#include "app/UApplication.h"

#include "model/UoDef.h"

#include <QLibraryInfo>
#include <QTranslator>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    LoadQtTranslation(*this);
}

bool LoadQtTranslation(QCoreApplication& app) {
    // Parented to the application, so an installed translator lives as long as the application
    // does.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_cs"), folder)) {
        delete translator;
        LogHlaseni(24, "Český překlad Qt (qtbase_cs) nenalezen v " + folder.toStdString() +
                           ", standardní texty Qt zůstanou anglické");
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        LogApplicationException(e);
    } catch (...) {
        LogUnknownApplicationException();
    }
    // Reached only after a logged exception: the event counts as not handled.
    return false;
}

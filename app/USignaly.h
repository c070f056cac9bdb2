// SIGTERM, SIGINT and SIGHUP end the program the normal way, through the Qt event loop:
// the signals are blocked in every thread from the start of main (so no handler, the
// Firebird client's included, ever runs for them) and read from a signalfd on the GUI
// thread, where they close the main window without the exit question.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class TMain;

class TSignaly : public QObject {
    Q_OBJECT
public:
    // Blocks the three signals in the calling thread and every thread created after it;
    // call first thing in main. False when the mask cannot be set.
    static bool Zablokuj();
    // Reads the blocked signals on this object's thread.
    explicit TSignaly(QObject* parent = nullptr);
    ~TSignaly() override;
    bool Platny() const { return fd_ >= 0; }
    // "SIGTERM", "SIGINT", "SIGHUP".
    static const char* Jmeno(int signal);

signals:
    void Prijat(int signal);

private:
    void cti();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

// Every signal received closes the main window (when there is one) without the exit
// question, logged with the signal's name.
void UkonciNaSignal(TSignaly& signaly, std::function<TMain*()> main);

/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal. Zablokuj blocks them in the calling thread,
 * and the constructor opens a signalfd on the same set, watched by a QSocketNotifier in the event
 * loop. cti drains every pending signal and emits Prijat for each. UkonciNaSignal connects Prijat
 * to a log line and closing the main window without a prompt.
 */
#include "app/USignaly.h"

#include "app/UMain.h"
#include "model/UoDef.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
sigset_t ukoncovaci() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

// pthread_sigmask affects only the calling thread; threads started afterwards inherit the mask.
bool TSignaly::Zablokuj() {
    const sigset_t set = ukoncovaci();
    return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

TSignaly::TSignaly(QObject* parent) : QObject(parent) {
    const sigset_t set = ukoncovaci();
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without a descriptor no notifier is made, and signals are never reported.
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { cti(); });
}

TSignaly::~TSignaly() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void TSignaly::cti() {
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so the loop ends once no signal is pending.
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        emit Prijat(static_cast<int>(info.ssi_signo));
}

const char* TSignaly::Jmeno(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signál";
    }
}

void UkonciNaSignal(TSignaly& signaly, std::function<TMain*()> main) {
    QObject::connect(&signaly, &TSignaly::Prijat, &signaly, [main = std::move(main)](int signal) {
        TMain* okno = main();
        // Ignored while no main window exists.
        if (!okno)
            return;
        LogHlaseni(1, std::string("Konec programu (") + TSignaly::Jmeno(signal) + ")");
        okno->KonecBezDotazu();
    });
}

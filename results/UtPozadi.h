// A view's picture computed on a worker thread, off the GUI thread: the caller takes what
// the picture needs (a snapshot of the field) on the GUI thread, the worker computes the
// picture from it and returns how to show it, and that is done on the GUI thread by a
// queued call, only if no newer computation has been asked for meanwhile. At most one
// computation runs and one waits; a waiting one that a newer request supersedes is not
// started at all, so a view that is asked more often than it can draw shows the newest
// request and never falls behind.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class TPozadi {
public:
    // What the GUI thread does with a finished picture.
    using TPouziti = std::function<void()>;
    // Runs on the worker; must touch nothing but its own captured snapshot.
    using TVypocet = std::function<TPouziti()>;

    // The result is handed to the receiver's thread (the GUI thread of a view); the
    // receiver must outlive this object (a member of the view does).
    explicit TPozadi(QObject* prijemce);
    // Drops every pending result and waits for a computation under way.
    ~TPozadi();
    TPozadi(const TPozadi&) = delete;
    TPozadi& operator=(const TPozadi&) = delete;

    // Asks for a new picture; any earlier one not yet shown is superseded.
    void Spust(TVypocet vypocet);
    // Drops the request under way and any waiting one: what is shown now is newer.
    void Zrus();
    // Asked for and not yet shown or superseded.
    bool Ceka() const { return ceka_; }
    // Waits until no computation runs (tests, shut-down); the result still arrives queued.
    void Dokonci();

private:
    struct TStav {
        std::atomic<unsigned> Generace{0};
    };
    QObject* prijemce_;
    std::shared_ptr<TStav> stav_ = std::make_shared<TStav>();
    QThreadPool fronta_;
    bool ceka_ = false;
};

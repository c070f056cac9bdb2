// The file views of the result-set chooser and of the browsing panel show a folder from the
// names and kinds of its entries alone: no file is opened to show it. A read on the GUI
// thread would block it for good on a FIFO or on /proc/kmsg (which the program, started as
// root, may read), so each case runs under a watchdog that fails the program instead of
// letting it hang.
#include "app/UFileViews.h"
#include "app/UProhlizeni.h"

#include "AppTestSupport.h"

#include <QAction>
#include <QFileSystemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Ends the test program with a failure when the GUI thread has not come back in time.
class TWatchdog {
public:
    TWatchdog(std::string what, std::chrono::seconds limit)
        : thread_([this, what = std::move(what), limit] {
              std::unique_lock lock(mutex_);
              if (cv_.wait_for(lock, limit, [this] { return done_; }))
                  return;
              std::fprintf(stderr, "FAILED: the GUI thread blocked: %s\n", what.c_str());
              std::_Exit(1);
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

// The entries of a folder that anyone opens while this watches (folders excepted: they are
// listed).
class TOtevreneSoubory {
public:
    explicit TOtevreneSoubory(const fs::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~TOtevreneSoubory() { ::close(fd_); }
    TOtevreneSoubory(const TOtevreneSoubory&) = delete;
    TOtevreneSoubory& operator=(const TOtevreneSoubory&) = delete;

    std::set<std::string> Jmena() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & IN_Q_OVERFLOW)
                    jmena_.insert("(too many to list)");
                else if (!(e->mask & IN_ISDIR) && e->len > 0)
                    jmena_.insert(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return jmena_;
    }

private:
    int fd_;
    std::set<std::string> jmena_;
};

void Zapis(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A folder as a user may meet it: result files, an archive, files whose names tell no type,
// a FIFO, and a sub-folder.
void NaplnSlozku(const fs::path& folder) {
    fs::create_directories(folder / "podslozka");
    Zapis(folder / "H123.1.DAT", "  1523.5\n");
    Zapis(folder / "H123.zip", "PK\x03\x04 not really");
    Zapis(folder / "vysledek", "Tavba 123, bez přípony\n");
    Zapis(folder / "zaznam", std::string(4096, '\x01'));
    Zapis(folder / "podslozka" / "poznamka", "text\n");
    ASSERT_EQ(::mkfifo((folder / "fronta").c_str(), 0600), 0);
}

// The folder chosen in the tree, as a user clicks it; the file list follows.
void VyberVeStromu(QWidget& views, const fs::path& folder) {
    auto* tree = views.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex i = model->index(QString::fromStdString(folder.string()));
    ASSERT_TRUE(i.isValid());
    tree->setCurrentIndex(i);
}

// The file list's rows under the folder.
int Radku(QWidget& views, const fs::path& folder) {
    const QString path = QString::fromStdString(folder.string());
    for (QFileSystemModel* m : views.findChildren<QFileSystemModel*>())
        if (m->rootPath() == path && !(m->filter() & QDir::AllDirs))
            return m->rowCount(m->index(path));
    return -1;
}

// The two places a user browses folders in: the chooser's views and the browsing panel.
struct TProhlizec {
    const char* Nazev;
    std::function<std::unique_ptr<QWidget>(const fs::path& start)> Vytvor;
};

std::vector<TProhlizec> Prohlizece() {
    return {
        {"result-set chooser",
         [](const fs::path& start) {
             auto w = std::make_unique<TFileViews>(QStringLiteral("&Síť"));
             w->SetFolder(QString::fromStdString(start.string()));
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"browsing panel",
         [](const fs::path& start) {
             // The panel binds its buttons to the main window's actions.
             auto okno = std::make_unique<QWidget>();
             const auto akce = [&okno] { return new QAction(okno.get()); };
             auto* l = new QVBoxLayout(okno.get());
             l->addWidget(
                 new TFProhlizeni(TProhlizeniActions{akce(), akce(), akce(), akce(), akce()},
                                  QString::fromStdString(start.string()), okno.get()));
             return okno;
         }},
    };
}

} // namespace

TEST(FileViewsNoContent, AFolderIsShownWithoutOpeningItsFiles) {
    apptest::TempFolder folder;
    const fs::path dir = folder.Path() / "vysledky";
    NaplnSlozku(dir);
    for (const TProhlizec& p : Prohlizece()) {
        SCOPED_TRACE(p.Nazev);
        TOtevreneSoubory otevrene(dir);
        TOtevreneSoubory otevrenePod(dir / "podslozka");
        TWatchdog watchdog(std::string(p.Nazev) + ": a folder with a FIFO",
                           std::chrono::seconds(120));
        auto views = p.Vytvor(folder.Path());
        views->show();
        VyberVeStromu(*views, dir);
        // Four files: the FIFO is not one.
        EXPECT_TRUE(apptest::WaitFor([&] { return Radku(*views, dir) == 4; }, 60000))
            << Radku(*views, dir);
        VyberVeStromu(*views, dir / "podslozka");
        EXPECT_TRUE(apptest::WaitFor([&] { return Radku(*views, dir / "podslozka") == 1; }, 60000));
        EXPECT_EQ(otevrene.Jmena(), std::set<std::string>{});
        EXPECT_EQ(otevrenePod.Jmena(), std::set<std::string>{});
    }
}

// A folder of 100 000 files is listed in batches while the window goes on, and none of them
// is opened.
TEST(FileViewsNoContent, AFolderOfManyFilesIsListedWithoutOpeningThem) {
    constexpr int Souboru = 100000;
    apptest::TempFolder folder;
    const fs::path dir = folder.Path() / "mnoho";
    fs::create_directories(dir);
    for (int n = 0; n < Souboru; ++n) {
        const std::string name = (dir / ("soubor" + std::to_string(n))).string();
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    const TProhlizec p = Prohlizece().front();
    TOtevreneSoubory otevrene(dir);
    TWatchdog watchdog("a folder of 100 000 files", std::chrono::seconds(300));
    auto views = p.Vytvor(folder.Path());
    views->show();
    VyberVeStromu(*views, dir);
    EXPECT_TRUE(apptest::WaitFor([&] { return Radku(*views, dir) == Souboru; }, 240000))
        << Radku(*views, dir);
    EXPECT_EQ(otevrene.Jmena(), std::set<std::string>{});
}

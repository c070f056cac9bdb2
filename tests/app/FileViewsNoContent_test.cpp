// The file views of the result-set chooser and of the browsing panel show a folder from the
// names and kinds of its entries alone: no file is opened to show it. A read on the GUI
// thread would block it for good on a FIFO or on /proc/kmsg (which the program, started as
// root, may read), so each case runs under a watchdog that fails the program instead of
// letting it hang.
#include "app/UFileViews.h"
#include "app/UProhlizeni.h"

#include "AppTestSupport.h"
#include "tests/support/OtevreneSoubory.h"
#include "tests/support/Watchdog.h"

#include <QAction>
#include <QFileSystemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

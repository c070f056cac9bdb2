// The program's start-up as the user meets it in the main window: the message list opens with
// every message logged before it existed, in the order of the log file and with their codes
// (a model database that cannot be read, a missing results database); Start then refuses
// with the model database's own reason, not with a consequence of the missing model.
#include "AppTestSupport.h"
#include "app/UFBokVyp.h"
#include "app/UListHlaseni.h"
#include "app/UMain.h"
#include "app/UZorvida.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "support/FirebirdTestSupport.h"

#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using TZprava = std::pair<int, std::string>;

// An exclusive lock on the database file, as another engine instance that has it open holds.
class TZamekSouboru {
public:
    explicit TZamekSouboru(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR)) {
        ok_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~TZamekSouboru() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TZamekSouboru(const TZamekSouboru&) = delete;
    TZamekSouboru& operator=(const TZamekSouboru&) = delete;
    bool Ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

class StartUpInTheWindow : public ::testing::Test {
protected:
    void SetUp() override { UseProcessLockFolder(); }
    void TearDown() override {
        if (program)
            program->Shutdown();
    }

    fs::path ModelDb() const { return slozka / "db" / "DolmiraZPO.fdb"; }

    void Spust() {
        program = std::make_unique<TZorvida>(TStartOptions{slozka, "zorvida", {}, false});
        program->ModelDatabase = [](TDataGlobal& g) -> TModuleHolder {
            return ConnectModelDatabase(g);
        };
        program->ResultsDatabase = [](TDataGlobal& g) -> TModuleHolder {
            return ConnectResultsDatabase(g);
        };
        program->MainCreated = [this](TMain& main) {
            panel = qobject_cast<TFBokVyp*>(main.LeftPager()->widget(0));
        };
        program->Start();
        ASSERT_NE(program->Main(), nullptr);
        ASSERT_NE(panel, nullptr);
    }

    // The messages of the log file's last start block up to "Start programu", each with the
    // lines that continue it.
    std::vector<TZprava> ZpravyStartu() const {
        const std::vector<std::string> lines =
            apptest::Lines(apptest::ReadText(slozka / "zorvida.log"));
        int from = 0;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<std::size_t>(i)].find(">>>> Start zorvida") != std::string::npos)
                from = i;
        static const std::regex zprava(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d \[(-?\d+)\] (.*)$)");
        std::vector<TZprava> zpravy;
        for (std::size_t i = static_cast<std::size_t>(from) + 1; i < lines.size(); ++i) {
            std::smatch m;
            if (std::regex_match(lines[i], m, zprava)) {
                if (!zpravy.empty() && zpravy.back() == TZprava{2, "Start programu"})
                    break;
                zpravy.emplace_back(std::stoi(m[1].str()), m[2].str());
            } else if (!zpravy.empty()) {
                zpravy.back().second += "\n" + lines[i];
            }
        }
        return zpravy;
    }

    std::vector<TZprava> RadkySeznamu() const {
        QTableWidget* list = program->Main()->ListHlaseni()->List();
        std::vector<TZprava> radky;
        for (int r = 0; r < list->rowCount(); ++r)
            radky.emplace_back(list->item(r, 1)->text().toInt(),
                               list->item(r, 2)->text().toStdString());
        return radky;
    }

    // The start-up messages are the list's first rows, as the log file has them.
    void SeznamZacinaZpravamiStartu() {
        const std::vector<TZprava> start = ZpravyStartu();
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(start.back(), (TZprava{2, "Start programu"}));
        std::vector<TZprava> radky = RadkySeznamu();
        ASSERT_GE(radky.size(), start.size());
        radky.resize(start.size());
        EXPECT_EQ(radky, start);
        EXPECT_TRUE(Obsahuje(start, 101, "Načtení konfigurace z INI souboru"));
    }

    static bool Obsahuje(const std::vector<TZprava>& zpravy, int kod, const std::string& cast) {
        return std::any_of(zpravy.begin(), zpravy.end(), [&](const TZprava& z) {
            return z.first == kod && z.second.find(cast) != std::string::npos;
        });
    }

    apptest::TempFolder folder;
    fs::path slozka = folder.Path(); // the program folder
    std::unique_ptr<TZorvida> program;
    TFBokVyp* panel = nullptr;
};

// A model database that is no database, or that another engine holds: the window shows the
// connection failure with the database's reason, and Start names the database and that
// reason, not the mould the database did not give.
TEST_F(StartUpInTheWindow, AModelDatabaseThatCannotBeReadIsTheReasonStartRefuses) {
    struct TPripad {
        const char* Nazev;
        std::function<void(const fs::path&)> Priprav;
        const char* Duvod; // part of the database's own reason
    };
    const TPripad pripady[] = {
        {"a file that is no database",
         [](const fs::path& db) {
             fs::create_directories(db.parent_path());
             std::ofstream(db) << std::string(5000, 'x');
         },
         "not a valid database"},
        {"a database another engine holds",
         [](const fs::path& db) { fs::create_directories(db.parent_path()); }, "lock"},
    };
    int n = 0;
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        slozka = folder.Path() / std::to_string(++n);
        p.Priprav(ModelDb());
        std::optional<TZamekSouboru> zamek;
        if (!fs::exists(ModelDb())) {
            NewModelDatabase(ModelDb().parent_path(), ModelDb().filename().string());
            zamek.emplace(ModelDb());
            ASSERT_TRUE(zamek->Ok());
        }
        Spust();
        SeznamZacinaZpravamiStartu();
        const std::vector<TZprava> start = ZpravyStartu();
        const auto pripojeni =
            std::find_if(start.begin(), start.end(), [](const TZprava& z) { return z.first == 511; });
        ASSERT_NE(pripojeni, start.end());
        EXPECT_NE(pripojeni->second.find(p.Duvod), std::string::npos) << pripojeni->second;

        panel->JvImgBtnStart()->click();
        EXPECT_FALSE(panel->RunActive());
        const std::string odmitnuti = panel->Odmitnuti().toStdString();
        EXPECT_EQ(odmitnuti.rfind("Výpočet nelze spustit: modelovou databázi \"" +
                                      ModelDb().string() + "\" nelze načíst (",
                                  0),
                  0u)
            << odmitnuti;
        EXPECT_NE(odmitnuti.find(p.Duvod), std::string::npos) << odmitnuti;
        EXPECT_EQ(odmitnuti.find("krystalizátoru"), std::string::npos) << odmitnuti;
        program->Shutdown();
        program.reset();
        panel = nullptr;
    }
}

// The results database the settings name does not exist (a first start): its connection
// failure is in the window with the others of start-up, and the program starts runs.
TEST_F(StartUpInTheWindow, AMissingResultsDatabaseIsShownWithTheStartUpMessages) {
    Spust();
    SeznamZacinaZpravamiStartu();
    const std::vector<TZprava> start = ZpravyStartu();
    EXPECT_TRUE(Obsahuje(start, 511, "Chyba při připojení k databázi výsledků"));
    EXPECT_TRUE(Obsahuje(start, 706, "Připojeno lokální databázi"));
    EXPECT_TRUE(panel->Odmitnuti().isEmpty());
}

} // namespace

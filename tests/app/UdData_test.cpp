/*
 * Checks TDMData, the results database module, against Firebird databases in a temporary folder. A
 * failed Connect must not throw, must leave the module disconnected, must report code 511 or 705
 * without the password, and must not create the file. A good connection reports 706 and can
 * disconnect and reconnect.
 */
#include "app/UdData.h"
#include "support/FirebirdTestSupport.h"

namespace {

class DMDataTest : public ::testing::Test {
protected:
    void SetUp() override { UseProcessLockFolder(); }
    TTempFolder folder_;
};

TEST_F(DMDataTest, UnopenableDatabaseIsReportedAndStartUpGoesOn) {
    const std::string password = "Vysledky-Heslo-7";
    // Three paths that cannot be opened: a folder that does not exist, a file never created, and
    // an empty path.
    const TFbConnection cases[] = {
        {(folder_.Path() / "no-such-folder" / "DolmiraZPO_0000.fdb").string(), "SYSDBA", password},
        {(folder_.Path() / "DolmiraZPO_0000.fdb").string(), "SYSDBA", password}, // not created
        {"", "SYSDBA", password}};
    for (const TFbConnection& conn : cases) {
        SCOPED_TRACE(conn.Database);
        TMessageCapture messages;
        TDMData data(folder_.Path());
        EXPECT_NO_THROW(data.Connect(conn));
        EXPECT_FALSE(data.Connected());
        EXPECT_TRUE(
            messages.HasPart(
                511, "Chyba při připojení k databázi výsledků, zkontroluj cesty a opakuj: ") ||
            messages.Has(705, "Nelze se připojit na databázi výsledků"));
        EXPECT_FALSE(messages.Mentions(password));
        EXPECT_FALSE(std::filesystem::exists(conn.Database)); // never created here
    }
}

TEST_F(DMDataTest, ConnectsAndDisconnects) {
    const TFbConnection conn = NewModelDatabase(folder_.Path(), "DolmiraZPO_0000.fdb");
    TMessageCapture messages;
    TDMData data(folder_.Path());
    data.Connect(conn);
    EXPECT_TRUE(data.Connected());
    EXPECT_TRUE(messages.Has(706, "Připojeno lokální databázi výsledků"));
    data.Disconnect();
    EXPECT_FALSE(data.Connected());
    // A normal disconnect must not report code 513.
    EXPECT_FALSE(messages.HasCode(513));
    data.Connect(conn); // reconnects after a disconnect
    EXPECT_TRUE(data.Connected());
}

} // namespace

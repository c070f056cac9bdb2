/*
 * Checks TIniStore, which reads and writes an INI file by section and key. SetPath takes
 * "INI\\Section" to pick the section, and lookups ignore case. Reads that cannot be converted fall
 * back to the caller's default. Floats use the separator set by SetDecSep when written. Save
 * replaces the file in one step with mode 0600 and reports failure through an optional message. A
 * missing file loads as empty, and Windows-1250 text is returned as UTF-8.
 */
#include "platform/IniStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// Each test works in its own temporary folder, and file is the one INI in it.
class IniStoreTest : public ::testing::Test {
protected:
    void writeRaw(const std::string& bytes) { folder.Write("Zorvida.ini", bytes); }
    std::string readRaw() { return folder.Read("Zorvida.ini"); }

    TTempFolder folder{"ini"};
    const fs::path dir = folder.Path();
    const fs::path file = dir / "Zorvida.ini";
};
} // namespace

// The accepted true words are TRUE, yes, Y, a and Ano, and the false words are FALSE, no, N and
// ne, in any case. A digit such as 1 is not accepted.
TEST_F(IniStoreTest, BooleanWordsReadInAnyCase) {
    writeRaw("[Parametry]\n"
             "t1=TRUE\nt2=yes\nt3=Y\nt4=a\nt5=Ano\n"
             "f1=FALSE\nf2=no\nf3=N\nf4=ne\n"
             "bad=maybe\nnum=1\n");
    TIniStore ini(file);
    ASSERT_TRUE(ini.Load());
    ini.SetPath("INI\\Parametry");
    for (const char* key : {"t1", "t2", "t3", "t4", "t5"}) {
        EXPECT_TRUE(ini.ReadBoolean(key, false)) << key;
    }
    for (const char* key : {"f1", "f2", "f3", "f4"}) {
        EXPECT_FALSE(ini.ReadBoolean(key, true)) << key;
    }
    // Unconvertible text and a missing key give the default, either way round.
    for (bool def : {false, true}) {
        EXPECT_EQ(ini.ReadBoolean("bad", def), def);
        EXPECT_EQ(ini.ReadBoolean("num", def), def);
        EXPECT_EQ(ini.ReadBoolean("missing", def), def);
    }
}

TEST_F(IniStoreTest, UnconvertibleNumbersGiveTheDefault) {
    // An empty value, a trailing letter, "abc" and "inf" give the default, while "+3" reads as 3.
    // A comma decimal reads as 0.25 even without SetDecSep.
    writeRaw("[Evalue]\nKrok=abc\nTisk=\nRedeniTisku=6x\nCasAnimace=7\nInf=inf\nKomma=0,25\n"
             "Plus=+3\n");
    TIniStore ini(file);
    ASSERT_TRUE(ini.Load());
    ini.SetPath("INI\\Evalue");
    EXPECT_EQ(ini.ReadFloat("Krok", 0.5), 0.5);
    EXPECT_EQ(ini.ReadFloat("Tisk", 10.0), 10.0);
    EXPECT_EQ(ini.ReadFloat("Inf", 2.0), 2.0);
    EXPECT_EQ(ini.ReadInteger("RedeniTisku", 6), 6);
    EXPECT_EQ(ini.ReadInteger("CasAnimace", 5), 7);
    EXPECT_EQ(ini.ReadInteger("Plus", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Krok", -1), -1);
    EXPECT_EQ(ini.ReadFloat("Komma", 0.0), 0.25);
    EXPECT_EQ(ini.ReadString("missing", "def"), "def");
}

TEST_F(IniStoreTest, DoublesWithCommaRoundTrip) {
    // 0.1 + 0.2 is not 0.3 in binary, so an exact round trip shows that enough digits are written.
    const double values[] = {0.5, 0.6, -1234.5678, 1e-7, 20000.0, 0.1 + 0.2};
    {
        TIniStore ini(file);
        ini.SetDecSep(',');
        ini.SetPath("INI\\Zrezy");
        for (std::size_t i = 0; i < std::size(values); ++i)
            ini.WriteFloat(std::to_string(i), values[i]);
        ASSERT_TRUE(ini.Save());
    }
    const std::string raw = readRaw();
    EXPECT_NE(raw.find("0=0,5\n"), std::string::npos) << raw;
    // With ',' set, no value may contain a dot.
    EXPECT_EQ(raw.find('.'), std::string::npos) << raw;

    TIniStore ini(file);
    ASSERT_TRUE(ini.Load());
    ini.SetDecSep(',');
    ini.SetPath("INI\\Zrezy");
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.ReadFloat(std::to_string(i), -9.0), values[i]) << i;
}

TEST_F(IniStoreTest, SaveIsAtomicWithOwnerOnlyMode) {
    writeRaw("[Stare]\nx=1\n");
    ::chmod(file.c_str(), 0644);
    TIniStore ini(file);
    ASSERT_TRUE(ini.Load());
    ini.SetPath("INI\\Databaze");
    ini.WriteString("PASS", "tajne");
    ASSERT_TRUE(ini.Save());

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the file itself remains: no temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1);
    // The existing section is kept, and the new one follows it after a blank line.
    EXPECT_EQ(readRaw(), "[Stare]\nx=1\n\n[Databaze]\nPASS=tajne\n\n");
}

TEST_F(IniStoreTest, SaveIntoMissingFolderFailsWithMessage) {
    TIniStore ini(dir / "nope" / "Zorvida.ini");
    ini.SetPath("INI\\Czech");
    ini.WriteString("Oddelovac", ",");
    std::string error;
    EXPECT_FALSE(ini.Save(&error));
    // Saving into a folder that does not exist returns false and fills the error text.
    EXPECT_FALSE(error.empty());
}

TEST_F(IniStoreTest, Cp1250FileIsReadAsUtf8) {
    // "Adresář" and "Přehřátí" in Windows-1250.
    writeRaw("[Adresare]\r\nData=Adres\xE1\xF8\r\n[Czech]\r\nText=P\xF8\x65h\xF8\xE1t\xED\r\n");
    TIniStore ini(file);
    ASSERT_TRUE(ini.Load());
    ini.SetPath("INI\\Adresare");
    EXPECT_EQ(ini.ReadString("Data", ""), "Adresář");
    ini.SetPath("INI\\Czech");
    EXPECT_EQ(ini.ReadString("Text", ""), "Přehřátí");
}

TEST_F(IniStoreTest, SectionsAndKeysIgnoreCaseAndMissingFileIsEmpty) {
    TIniStore ini(file);
    // Loading a missing file succeeds with no sections.
    ASSERT_TRUE(ini.Load());
    EXPECT_TRUE(ini.Sections().empty());
    ini.SetPath("INI\\Grafy");
    ini.WriteInteger("Kanal1", 7);
    ini.WriteInteger("KANAL1", 8); // same key, replaced
    ini.WriteBoolean("AutoKanal1", true);
    // The section name alone, without the "INI\\" prefix and in another case, reaches the same
    // section.
    ini.SetPath("grafy");
    EXPECT_EQ(ini.ReadInteger("kanal1", 0), 8);
    EXPECT_TRUE(ini.ReadBoolean("autokanal1", false));
    EXPECT_EQ(ini.Sections(), std::vector<std::string>{"Grafy"});
}

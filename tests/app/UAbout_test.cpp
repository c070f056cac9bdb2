/*
 * Checks the about dialog and the program's identity record. Building the dialog logs an open
 * message, and its labels show the build version, product name, OS, CPU and first hardware
 * address. Clicking OK logs the close message and accepts the dialog. A second test holds the
 * record from ReadVersionInfo to ProgramID and both versions to the build's.
 */
#include "app/UAbout.h"

#include "AppTestSupport.h"
#include "app/UVersionInfo.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(AboutBox, ShowsIdentityAndComputerAndLogsOpenAndClose) {
    apptest::MessageCapture capture;
    TFAbout about;
    EXPECT_TRUE(capture.Has(461, "Otevřen panel informací o programu"));
    EXPECT_EQ(about.windowTitle(), "O programu");
    EXPECT_EQ(about.size(), QSize(472, 326));
    EXPECT_EQ(about.VersionLabel()->text(), QString("Verze ") + ZORVIDA_VERSION);
    EXPECT_EQ(ProgramID.FileVersion, ZORVIDA_VERSION);
    EXPECT_EQ(about.ProductLabel()->text(), QString::fromStdString(ProgramID.ProductName));
    EXPECT_TRUE(about.OsLabel()->text().startsWith("OS:"));
    EXPECT_TRUE(about.CpuLabel()->text().startsWith("CPU:"));
    QString mac = TFAbout::FirstHardwareAddress();
    // The MAC text depends on the machine, so the expectation uses the same FirstHardwareAddress
    // call. With no address the label is the bare prefix; otherwise it is the prefix, two spaces
    // and the address.
    EXPECT_EQ(about.MacLabel()->text(), mac.isEmpty() ? QString("MAC:") : "MAC:  " + mac);
    EXPECT_FALSE(capture.Has(460, "Zavřen panel informací o programu"));
    about.OkButton()->click();
    EXPECT_TRUE(capture.Has(460, "Zavřen panel informací o programu"));
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// One identity for every window: what the splash window and the about box show is the
// identity record itself, the version the build's.
TEST(ProgramIdentity, OneRecordWithTheBuildsVersion) {
    const TVersionInfo info = ReadVersionInfo();
    EXPECT_EQ(info.ProductName, ProgramID.ProductName);
    EXPECT_EQ(info.FileDescription, ProgramID.FileDescription);
    EXPECT_EQ(info.LegalText, ProgramID.LegalText);
    EXPECT_EQ(ProgramID.FileVersion, ZORVIDA_VERSION);
    EXPECT_EQ(ProgramID.ProductVersion, ZORVIDA_VERSION);
    EXPECT_EQ(ProgramID.ProductName, "Zorvida");
}

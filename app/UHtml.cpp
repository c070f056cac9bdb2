/*
 * Shows the program's help page in a QTextBrowser that fills the dialog, loading it only when
 * HelpPath names an existing regular file.
 */
#include "app/UHtml.h"

#include "model/UoDef.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

TFhtml::TFhtml(const std::string& adrAktualni, QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Nápověda k programu"));
    resize(870, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);

    std::string path = HelpPath(adrAktualni);
    // The error_code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
        browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    else
        LogHlaseni(499, "Soubor s nápovědou neexistuje");
}

std::string TFhtml::HelpPath(const std::string& adrAktualni) {
    std::string folder = adrAktualni;
    // Only '/' is checked: "C:/prog" gives "C:/prog/hlp/index.htm", and an empty folder gives
    // "/hlp/index.htm".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + "hlp/index.htm";
}

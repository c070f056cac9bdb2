// The help page: the program's HTML help "hlp/index.htm" beside the program.
#pragma once

#include <QDialog>

#include <string>

class QTextBrowser;

class TFhtml : public QDialog {
    Q_OBJECT
public:
    // adrAktualni: the program folder of the settings. A missing page logs 499 and the
    // browser stays empty.
    explicit TFhtml(const std::string& adrAktualni, QWidget* parent = nullptr);

    // The folder with a separator added when it lacks one, then "hlp/index.htm".
    static std::string HelpPath(const std::string& adrAktualni);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

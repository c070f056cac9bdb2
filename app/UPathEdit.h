// A folder or file-name edit with a browse button: the text is the path; the button opens
// the folder or file dialog in the start folder with the filter, and a chosen path
// replaces the text.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class TPathEdit : public QWidget {
    Q_OBJECT
public:
    enum class TMode { Folder, File };

    TPathEdit(TMode mode, QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return edit_; }
    QToolButton* BrowseButton() const { return browse_; }

    // Where the file dialog starts (the edit's own folder when empty) and what it offers.
    void SetStartFolder(const QString& folder) { startFolder_ = folder; }
    void SetFilter(const QString& filter) { filter_ = filter; }

    // Asks for the path (start folder, filter); empty when cancelled. Replaceable for tests.
    std::function<QString(const QString& folder, const QString& filter)> AskPath;

    void Browse();

private:
    QString startFolder() const;

    TMode mode_;
    QLineEdit* edit_ = nullptr;
    QToolButton* browse_ = nullptr;
    QString startFolder_;
    QString filter_;
};

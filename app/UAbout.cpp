/*
 * Builds the program's fixed-size about dialog: a white header with product name and description,
 * then the version, a read-only text block, CPU, OS and MAC lines, a web link, two legal lines and
 * an OK button. The constructor creates an empty vertical layout and lets buildHeader and
 * buildBody fill it, in that order. Those steps keep pointers to the labels, which the constructor
 * then fills from the version info. The computer lines start as bare captions and are completed
 * last by showComputerInfo, whose exceptions are swallowed so the dialog still opens.
 */
#include "app/UAbout.h"

#include "app/UVersionInfo.h"
#include "model/UoDef.h"
#include "platform/ProcessorLoad.h"
#include "results/UtFormular.h"

#include <QFrame>
#include <QLabel>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {
const char* const kAddressBlock = "Zorvida\n"
                                  "Výpočet teplotního pole plynule odlévané bramy\n"
                                  "Vývojáři programu Zorvida";
const char* const kSecondLegalLine = "Program je určen pro provozní a výzkumné výpočty.";

// Takes the label from NewIdentityLabel and only changes its text colour, through the palette's
// WindowText role.
QLabel* boldLabel(const QString& text, int pointSize, const QColor& colour, QWidget* parent) {
    QLabel* label = NewIdentityLabel(text, pointSize, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}
} // namespace

TFAbout::TFAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("O programu"));
    setToolTip(QStringLiteral("Informace o programu"));
    // Cutting the hints down to the title leaves the title bar without close, minimise or maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(472, 326);
    CentreOnScreen(this);
    LogHlaseni(461, "Otevřen panel informací o programu");

    TVersionInfo info = ReadVersionInfo();
    // Must exist before the build steps, which reach it only through layout().
    new QVBoxLayout(this); // filled by the build steps below
    buildHeader();
    buildBody();
    // The labels are created by the build steps, so their texts can only be set after them.
    product_->setText(QString::fromStdString(info.ProductName));
    description_->setText(QString::fromStdString(info.FileDescription));
    version_->setText(QStringLiteral("Verze ") + QString::fromStdString(info.FileVersion));
    legal_->setText(QString::fromStdString(info.LegalText));
    // The computer facts are a courtesy: a failure leaves the labels with their design text.
    try {
        showComputerInfo();
    } catch (...) {
    }
}

void TFAbout::buildHeader() {
    auto* header = new QFrame(this);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    auto* headerLayout = new QVBoxLayout(header);
    product_ = boldLabel(QString(), 16, QColor(0, 0, 0x80), header);
    description_ = new QLabel(header);
    headerLayout->addWidget(product_);
    headerLayout->addWidget(description_);
    layout()->addWidget(header);
}

void TFAbout::buildBody() {
    version_ = boldLabel(QString(), 0, Qt::black, this);
    auto* memo = new QPlainTextEdit(QString::fromUtf8(kAddressBlock), this);
    memo->setReadOnly(true);
    memo->setMaximumHeight(64);
    cpu_ = new QLabel(QStringLiteral("CPU:"), this);
    os_ = new QLabel(QStringLiteral("OS:"), this);
    mac_ = new QLabel(QStringLiteral("MAC:"), this);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#000080\"><b>%1</b></a>")
                                .arg(QString::fromLatin1(AuthorWebPage)),
                            this);
    link->setOpenExternalLinks(true);
    legal_ = new QLabel(this);
    auto* legal2 = new QLabel(QString::fromUtf8(kSecondLegalLine), this);
    // The cast relies on the constructor having installed a QVBoxLayout before this step.
    auto* l = static_cast<QVBoxLayout*>(layout());
    // Widgets are stacked below the header in the listed order.
    for (QWidget* w :
         {static_cast<QWidget*>(version_), static_cast<QWidget*>(memo), static_cast<QWidget*>(cpu_),
          static_cast<QWidget*>(os_), static_cast<QWidget*>(mac_), static_cast<QWidget*>(link),
          static_cast<QWidget*>(legal_), static_cast<QWidget*>(legal2)})
        l->addWidget(w);
    ok_ = AddOkStorno(l, this, QStringLiteral("Zavře panel informací o programu"), QString(),
                      [this] {
                          LogHlaseni(460, "Zavřen panel informací o programu");
                          accept();
                      },
                      {})
              .Ok;
    // As the default button, OK also answers the Enter key.
    ok_->setDefault(true);
}

// Each line is extended only when its value is non-empty; otherwise it keeps its bare caption.
void TFAbout::showComputerInfo() {
    std::string cpu = ReadProcessorName();
    if (!cpu.empty())
        cpu_->setText(QStringLiteral("CPU:  ") + QString::fromStdString(cpu));
    QString os = QSysInfo::prettyProductName();
    if (!os.isEmpty())
        os_->setText(QStringLiteral("OS:   ") + os);
    QString mac = FirstHardwareAddress();
    if (!mac.isEmpty())
        mac_->setText(QStringLiteral("MAC:  ") + mac);
}

QString TFAbout::FirstHardwareAddress() {
    // Goes through the interfaces in the order Qt lists them and returns the first address that is
    // neither empty nor all zeros, so an interface without a real address is never chosen.
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        QString address = adapter.hardwareAddress();
        if (!address.isEmpty() && address != QStringLiteral("00:00:00:00:00:00"))
            return address;
    }
    return {};
}

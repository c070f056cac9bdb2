/*
 * Tests the panel frame TFGraf that the result views derive from, using TestView, which only
 * counts its ReDraw calls. The kind table (DruhPanelu, ZavriPanelKod) is checked first. The
 * frame's OK path comes next: it logs the close message and hides at once, but hands the close
 * code to the receiver only when posted events run, so the receiver may delete the view. Further
 * tests cover the opening messages, which kinds get a chart and an OK button, the footer built
 * from TGrafKontext, saving a JPEG through a replaceable name query, and centring on the screen.
 */
#include "results/UFGraf.h"

#include "tests/results/ResultsTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using restest::TempDir;

// The smallest view: counts its redraws.
class TestView : public TFGraf {
public:
    using TFGraf::TFGraf;
    int redraws = 0;
    // The counter lets a test prove that the frame itself never calls ReDraw.
    void ReDraw() override { ++redraws; }
};

TEST(ViewKinds, TableRowsAndCloseCodes) {
    for (int kind = 1; kind <= PocetDruhuPanelu; ++kind) {
        EXPECT_EQ(DruhPanelu(kind).Kind, kind);
        // The close code is 1125 + kind, so kinds 1 and 12 give 1126 and 1137.
        EXPECT_EQ(ZavriPanelKod(kind), 1125 + kind);
    }
    EXPECT_EQ(ZavriPanelKod(1), 1126);
    EXPECT_EQ(ZavriPanelKod(12), 1137);
    EXPECT_STREQ(DruhPanelu(9).Caption, "Odvedené teplo");
    EXPECT_STREQ(DruhPanelu(10).Caption, "Tabulka merených hodnot");
    // Kind 8 has close code 0 and, as a later test shows, no OK button, so the OK-path loop skips
    // it.
    EXPECT_EQ(DruhPanelu(8).CloseCode, 0);
    // Kinds start at 1 and end at PocetDruhuPanelu; 0 and 13 throw out_of_range instead of reading
    // outside the table.
    EXPECT_THROW(DruhPanelu(0), std::out_of_range);
    EXPECT_THROW(DruhPanelu(13), std::out_of_range);
}

TEST(ViewFrame, OkLogsHidesAndRequestsCloseQueued) {
    const TGrafKontext k;
    QObject receiver;
    for (int kind = 1; kind <= PocetDruhuPanelu; ++kind) {
        if (kind == 8)
            continue;
        TMessageCapture log;
        TestView view(kind, k);
        view.show();
        int received = 0;
        // The handler asserts that it never runs inside click(), which shows that the close
        // request is queued, not sent directly.
        bool inHandler = false;
        view.ConnectZavriPanel(&receiver, [&](int code) {
            EXPECT_FALSE(inHandler);
            received = code;
        });
        // Opening messages are dropped here, so exactly one close message is counted.
        log.Clear();
        ASSERT_NE(view.OkButton(), nullptr);
        inHandler = true;
        view.OkButton()->click();
        inHandler = false;

        EXPECT_EQ(received, 0) << "kind " << kind;
        EXPECT_TRUE(view.isHidden());
        const TDruhPanelu& d = DruhPanelu(kind);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], std::make_pair(d.CloseCode, std::string(d.CloseText)));

        // Only after the posted events are delivered does the receiver get its code, e.g. 1134 for
        // kind 9.
        QApplication::sendPostedEvents();
        EXPECT_EQ(received, 1125 + kind) << "kind " << kind;
        EXPECT_EQ(view.redraws, 0); // the frame never redraws by itself
    }
}

// The receiver deletes the view inside the handler; since the request is queued, the view is still
// alive when OkClick returns and is freed only during delivery.
TEST(ViewFrame, ReceiverMayFreeTheViewOnTheRequest) {
    const TGrafKontext k;
    QObject receiver;
    auto* view = new TestView(9, k);
    int received = 0;
    view->ConnectZavriPanel(&receiver, [&](int code) {
        received = code;
        delete view;
        view = nullptr;
    });
    view->OkClick();
    ASSERT_NE(view, nullptr);
    QApplication::sendPostedEvents();
    EXPECT_EQ(received, 1134);
    EXPECT_EQ(view, nullptr);
}

TEST(ViewFrame, OpeningMessagesAndKindMessages) {
    const TGrafKontext k;
    struct Case {
        int kind;
        std::vector<std::pair<int, std::string>> opening;
    };
    // Among these kinds only 9 and 10 log an opening message, each under its own code.
    const Case cases[] = {
        {9, {{321, "Otevřen panel odvedeného tepla"}}},
        {10, {{870, "Otevřen panel zobrazení tabulky"}}},
        {1, {}},
        {11, {}},
    };
    for (const Case& c : cases) {
        TMessageCapture log;
        TestView view(c.kind, k);
        EXPECT_EQ(log.Messages(), c.opening) << "kind " << c.kind;
        EXPECT_EQ(view.windowTitle().toStdString(), DruhPanelu(c.kind).Caption);
    }
    // The heat-removed view logs 321 on opening and again on closing.
    TMessageCapture log;
    TestView grafU(9, k);
    grafU.OkClick();
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[1], std::make_pair(321, std::string("Zavřen panel odvedeného tepla")));
    // The queued close request is delivered while grafU still exists.
    QApplication::sendPostedEvents();
}

TEST(ViewFrame, ChartAndOkButtonByKind) {
    const TGrafKontext k;
    for (int kind = 1; kind <= PocetDruhuPanelu; ++kind) {
        TestView view(kind, k);
        // Only these seven kinds carry a chart; every kind but 8 has an OK button.
        const bool chart = kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 9 ||
                           kind == 11 || kind == 12;
        EXPECT_EQ(view.Chart() != nullptr, chart) << "kind " << kind;
        EXPECT_EQ(view.OkButton() != nullptr, kind != 8) << "kind " << kind;
        if (view.OkButton()) {
            EXPECT_EQ(view.OkButton()->text(), "&OK");
        }
    }
}

TEST(ViewFrame, FooterOfTheKindFromTheContext) {
    TGrafKontext k;
    k.Meltage = "A1";
    k.Znacka = 7;
    k.Width = 1000;
    k.Height = 200;
    k.CastSpeed = 1.2;
    k.Prehrati = 30;
    k.Odlitadelka = 2.5;
    k.Prutoky.fill(1);
    TestView view(1, k);
    // The footer has three lines built from k, with numbers padded to fixed widths and a comma as
    // the decimal sign, e.g. CastSpeed 1.2 becomes "1,20".
    view.SetPaticka(view.Paticka());
    EXPECT_EQ(view.Chart()->Footer(),
              (QStringList{
                  "Průtoky:   1;   1;   1;   1;   1;   1;   1;   1;   1;   1;   1;   1;   1 l/min",
                  "Rychlost: 1,20 m/min, Přehřátí:  30 °C, Délka:     2,50 m",
                  "Tavba: A1; Jakost: 7; Profil: 1000 x  200 mm"}));
    // The context is read at every call: the main window refreshes it before a redraw.
    k.Meltage = "B2";
    // Paticka reads the context again, so the new meltage appears without building the view again.
    view.SetPaticka(view.Paticka());
    EXPECT_EQ(view.Chart()->Footer().last(), "Tavba: B2; Jakost: 7; Profil: 1000 x  200 mm");
}

TEST(ViewFrame, SavePictureWritesJpegOrNothingOnCancel) {
    const TGrafKontext k;
    TempDir dir;
    TestView view(8, k);
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The button takes a callback that gives the picture at click time, not a picture fixed in
    // advance.
    QPushButton* button = view.AddSavePictureButton([&] { return picture; });
    EXPECT_EQ(button->text(), "Ulož obr.");

    // An empty name from the query counts as a cancel, and nothing is written.
    view.SetPictureNameQuery([] { return QString(); });
    button->click();
    EXPECT_TRUE(dir.Names().empty());

    const QString file = dir.File("rezy.jpg");
    view.SetPictureNameQuery([&] { return file; });
    button->click();
    const std::string data = restest::ReadAll(file);
    ASSERT_GE(data.size(), 2u);
    // A JPEG file begins with the bytes FF D8, so this checks the format and not only that some
    // file exists.
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8);
    EXPECT_EQ(QImage(file).size(), QSize(50, 40));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"rezy.jpg"});
}

} // namespace

namespace {

// The offsets use C++ integer division, which truncates toward zero, so an odd gap loses its half
// pixel and a window larger than the screen is still centred.
TEST(ViewFrame, CentresOnTheScreenHalvingTowardZero) {
    const TGrafKontext k;
    TestView view(1, k);
    view.resize(301, 201);
    CentreOnScreen(&view);
    const QRect area = view.screen()->availableGeometry();
    EXPECT_EQ(view.pos(),
              QPoint(area.x() + (area.width() - 301) / 2, area.y() + (area.height() - 201) / 2));
}

} // namespace

/*
 * Draws a fixed-size picture of a casting machine and places rotated labels and read-only fields
 * on it at fixed pixel positions, then fills them from the shared TDataGlobal. The constructor
 * builds the page once: buildControls registers each control under its name in labels_ or fields_.
 * Refresh rewrites every text from the machine, slab, technology, material and secondary cooling.
 * Text and Controls look controls up by those same names. Every number passes through number(), so
 * it shows the decimal separator of the settings. InstallSchema hands the page to the main window
 * together with a refresh callback that does nothing once the page is gone.
 */
#include "app/UFSchema.h"

#include "app/UMain.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "results/UtFormular.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <QPointer>

#include <cmath>
#include <iterator>

namespace {
// QString::fromStdString reads the bytes as UTF-8, so names and meltage codes with Czech letters
// come out intact.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Number for the page: fixed decimals with the display separator, no padding.
QString number(double value, int decimals, char decSep) {
    return FixedText(value, 0, decimals, decSep);
}

// The strand on the picture: the mould's axis, the arc's centre and radius, the straight
// part's end and the end of the cutting zone.
constexpr int OsaKrystalizatoru = 120;
// The mould spans y 190 to 290, so it is drawn 100 px high; the arc's centre lies at the axis plus
// the radius, (300, 290), level with the mould's bottom.
constexpr int HorniKrystalizator = 190;
constexpr int DolniKrystalizator = 290;
constexpr int PolomerOblouku = 180;
// The strand is drawn 16 px thick, so the outer and inner arc radii are 188 and 172 px.
constexpr int PulTloustky = 8;
// The rolls on the straight part stop before x 640; the strand and its dimension line run on to
// the cutting end at x 770.
constexpr int KonecRovne = 640;
constexpr int KonecPaleni = 770;

// Steel outlines and the nozzle, molten steel, the copper mould plates, and the water of the
// meniscus line and circuit box.
const QColor kOcel(90, 90, 100);
const QColor kTavenina(235, 120, 40);
const QColor kMed(200, 120, 60);
const QColor kVoda(40, 110, 210);

// Paints only the background drawing; the labels and fields are child widgets that TFSchema lays
// over it, so repainting the picture never touches their texts.
class TSchemaPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Later shapes paint over earlier ones. The strand goes after the nozzle and covers its lowest
    // 2 px (the nozzle ends at y 208, the strand starts at 206), and the circuit box comes last so
    // nothing covers it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        drawLadleAndTundish(p);
        drawMould(p);
        drawStrand(p);
        drawCrossSection(p);
        drawCircuits(p);
    }

private:
    // Ladle and tundish as two trapezoids, each with a band of melt; the 6 px stream runs from the
    // ladle's bottom at y 86 to the tundish's top at y 116.
    static void drawLadleAndTundish(QPainter& p) {
        p.setPen(QPen(kOcel, 2));
        p.setBrush(QColor(225, 225, 230));
        p.drawPolygon(QPolygon({QPoint(40, 42), QPoint(150, 42), QPoint(138, 86), QPoint(52, 86)}));
        p.setBrush(kTavenina);
        p.drawRect(46, 48, 98, 6);
        p.drawRect(92, 86, 6, 30); // ladle stream
        p.setBrush(QColor(225, 225, 230));
        p.drawPolygon(
            QPolygon({QPoint(48, 116), QPoint(186, 116), QPoint(176, 152), QPoint(58, 152)}));
        p.setBrush(kTavenina);
        p.drawRect(54, 122, 126, 5);
        // Submerged nozzle down into the mould.
        p.setBrush(kOcel);
        // The nozzle spans x 117..123, centred on the axis, and y 152..208, reaching just below
        // the meniscus line at y 206.
        p.drawRect(OsaKrystalizatoru - 3, 152, 6, 56);
    }

    static void drawMould(QPainter& p) {
        p.setPen(QPen(kOcel, 1));
        p.setBrush(kMed);
        // Two copper plates 8 px wide, at x 104..112 and 128..136, leave exactly the 16 px of the
        // strand between them.
        const int h = DolniKrystalizator - HorniKrystalizator;
        p.drawRect(OsaKrystalizatoru - PulTloustky - 8, HorniKrystalizator, 8, h);
        p.drawRect(OsaKrystalizatoru + PulTloustky, HorniKrystalizator, 8, h);
        // Meniscus and the dimension of the mould height on the left.
        p.setPen(QPen(kVoda, 1, Qt::DashLine));
        p.drawLine(OsaKrystalizatoru - 30, 206, 186, 206);
        p.setPen(QPen(Qt::black, 1));
        // Dimension line at x 76 with ticks from 72 to 100 at the mould's top and bottom;
        // JvLabelHkr, turned 90°, stands beside it at x 56.
        p.drawLine(76, HorniKrystalizator, 76, DolniKrystalizator);
        p.drawLine(72, HorniKrystalizator, 100, HorniKrystalizator);
        p.drawLine(72, DolniKrystalizator, 100, DolniKrystalizator);
    }

    // The outline runs down the outer face at x 112 to y 290, then along the outer quarter circle
    // from its left point to its bottom (300, 478). It goes straight to the cutting end at x 770,
    // up 16 px, back along the inner face to (300, 462), round the inner quarter in the opposite
    // sweep to (128, 290) and up to y 206, so the path fills only the band between the two radii.
    static void drawStrand(QPainter& p) {
        const QPointF stred(OsaKrystalizatoru + PolomerOblouku, DolniKrystalizator);
        const double vnejsi = PolomerOblouku + PulTloustky;
        const double vnitrni = PolomerOblouku - PulTloustky;
        QPainterPath pramen;
        pramen.moveTo(OsaKrystalizatoru - PulTloustky, HorniKrystalizator + 16);
        pramen.lineTo(OsaKrystalizatoru - PulTloustky, DolniKrystalizator);
        pramen.arcTo(QRectF(stred.x() - vnejsi, stred.y() - vnejsi, 2 * vnejsi, 2 * vnejsi), 180,
                     90);
        pramen.lineTo(KonecPaleni, stred.y() + vnejsi);
        pramen.lineTo(KonecPaleni, stred.y() + vnitrni);
        pramen.lineTo(stred.x(), stred.y() + vnitrni);
        pramen.arcTo(QRectF(stred.x() - vnitrni, stred.y() - vnitrni, 2 * vnitrni, 2 * vnitrni),
                     270, -90);
        pramen.lineTo(OsaKrystalizatoru + PulTloustky, HorniKrystalizator + 16);
        pramen.closeSubpath();
        QLinearGradient barva(0, HorniKrystalizator, KonecPaleni, stred.y() + vnejsi);
        barva.setColorAt(0, kTavenina);
        barva.setColorAt(1, QColor(150, 60, 60));
        p.setPen(QPen(kOcel, 1));
        p.setBrush(barva);
        p.drawPath(pramen);
        drawRolls(p, stred, vnejsi, vnitrni);
        // Radius, the bending part and the ends of the straight part and the cutting zone.
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        // Radius drawn at 45° from the centre to the inner face: 172 × √½ ≈ 121.6 px each way ends
        // near (178.4, 411.6), where JvLabelR, turned 45°, sits.
        p.drawLine(stred, stred + QPointF(-vnitrni * M_SQRT1_2, vnitrni * M_SQRT1_2));
        // Vertical dash at x 320 from the centre's level (y 290) down to the inner face (y 462)
        // marks the bending part; JvLabelKrivka, turned 90°, sits just right of it.
        p.drawLine(QPointF(stred.x() + 20, stred.y()),
                   QPointF(stred.x() + 20, stred.y() + vnitrni));
        p.setPen(QPen(Qt::black, 1));
        // The dimension line lies 10 px below the outer face, at y 488. Its ticks at x 300, 640
        // and 768 bound the straight part and the cutting zone, and the JvLabelRovna and
        // JvLabelPaleni texts at y 496 stand under the two spans.
        const int y = static_cast<int>(stred.y() + vnejsi) + 10;
        for (int x : {static_cast<int>(stred.x()), KonecRovne, KonecPaleni - 2})
            p.drawLine(x, y - 6, x, y + 6);
        p.drawLine(static_cast<int>(stred.x()), y, KonecPaleni - 2, y);
        // Torch of the cutting zone.
        p.setBrush(QColor(250, 200, 60));
        p.setPen(QPen(kOcel, 1));
        // The torch's tip lies at y 462, on the inner face, inside the cutting span.
        p.drawPolygon(QPolygon({QPoint(700, 448), QPoint(712, 448), QPoint(706, 462)}));
    }

    static void drawRolls(QPainter& p, QPointF stred, double vnejsi, double vnitrni) {
        p.setPen(QPen(kOcel, 1));
        p.setBrush(QColor(170, 170, 180));
        constexpr double r = 4;
        // Eleven roll pairs at 7.5° steps strictly between 180° and 270° (i runs 1..11), one roll
        // just outside each face at radii 192 and 168. The sine is subtracted because screen y
        // grows downward: at 225° the sine is negative, so the roll lands below the centre.
        for (int i = 1; i < 12; ++i) {
            const double uhel = qDegreesToRadians(180.0 + i * 90.0 / 12);
            for (double polomer : {vnejsi + r, vnitrni - r})
                p.drawEllipse(QPointF(stred.x() + polomer * std::cos(uhel),
                                      stred.y() - polomer * std::sin(uhel)),
                              r, r);
        }
        // Pairs every 16 px on the straight part from x 316 while x stays below 640, so the last
        // pair stands at x 636.
        for (double x = stred.x() + 16; x < KonecRovne; x += 16)
            for (double yy : {stred.y() + vnejsi + r, stred.y() + vnitrni - r})
                p.drawEllipse(QPointF(x, yy), r, r);
    }

    // Slab section 170×48 at (520, 40). QRect::right() is 689 and bottom() is 87, so the loops
    // draw 9 verticals and 3 horizontals, a grid of 10×4 cells. JvLabelWidth, JvLabeldw, JvLabeldh
    // and JvLabelHeight sit at the width line at y 120, the grid and the thickness line at x 752.
    static void drawCrossSection(QPainter& p) {
        const QRect brama(520, 40, 170, 48);
        p.setPen(QPen(kOcel, 1));
        p.setBrush(QColor(255, 230, 200));
        p.drawRect(brama);
        p.setPen(QPen(QColor(200, 150, 120), 1));
        for (int x = brama.left() + 17; x < brama.right(); x += 17)
            p.drawLine(x, brama.top(), x, brama.bottom());
        for (int y = brama.top() + 12; y < brama.bottom(); y += 12)
            p.drawLine(brama.left(), y, brama.right(), y);
        // Width under the section, thickness beside it.
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(brama.left(), 120, brama.right(), 120);
        p.drawLine(brama.left(), 114, brama.left(), 126);
        p.drawLine(brama.right(), 114, brama.right(), 126);
        p.drawLine(752, brama.top(), 752, brama.bottom());
        p.drawLine(746, brama.top(), 758, brama.top());
        p.drawLine(746, brama.bottom(), 758, brama.bottom());
    }

    // Frame behind the circuit fields: x 352..764, y 186..300, which holds every position of
    // kOkruhy and the caption placed at (560, 190).
    static void drawCircuits(QPainter& p) {
        p.setPen(QPen(kVoda, 1));
        p.setBrush(QColor(235, 243, 255));
        p.drawRoundedRect(QRect(352, 186, 412, 114), 6, 6);
    }
};
} // namespace

// ---------------------------------------------------------------- rotated label

TRotatedLabel::TRotatedLabel(double angle, QWidget* parent) : QWidget(parent), angle_(angle) {
    // Clicks and wheel events fall through to the widget beneath, so a label laid over the picture
    // or a field never catches them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Measures with the current font, so a label's font has to be set before SetText, as buildControls
// does. The widget takes the bounding box of the text rectangle turned by -angle, which turns a
// positive angle counter-clockwise, plus a pixel each way for rounding: at 90° a 62×14 rectangle
// gives a 15×63 widget.
void TRotatedLabel::SetText(const QString& text) {
    text_ = text;
    const QFontMetricsF metrics(font());
    const QRectF plain(0, 0, metrics.horizontalAdvance(text_) + 2, metrics.height());
    resize(QTransform().rotate(-angle_).mapRect(plain).size().toSize() + QSize(1, 1));
    update();
}

// Repeats SetText's measurement. The translation shifts the turned rectangle's top-left corner to
// the origin: at 90°, rotate(-90) maps the 62×14 rectangle to y -62..0, and translating by 62
// brings it back into the widget, with the text read from bottom to top.
void TRotatedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF metrics(font());
    const QRectF plain(0, 0, metrics.horizontalAdvance(text_) + 2, metrics.height());
    const QTransform rotation = QTransform().rotate(-angle_);
    p.translate(-rotation.mapRect(plain).topLeft());
    p.setTransform(rotation, true);
    p.drawText(plain, Qt::AlignLeft | Qt::AlignVCenter, text_);
}

// ---------------------------------------------------------------- schema page

TFSchema::TFSchema(TDataGlobal& global, QWidget* parent) : QScrollArea(parent), g_(global) {
    setObjectName(QStringLiteral("FSchema"));
    setWindowTitle(QStringLiteral("Schéma"));
    setBackgroundRole(QPalette::Base);
    setStyleSheet(QStringLiteral("QScrollArea { background: white; border: none; }"));
    // The page starts without a parent; setWidget below makes it the scroll area's child, and the
    // scroll area deletes it with itself.
    page_ = new TSchemaPicture;
    // A fixed 792×572 page makes the scroll area show scroll bars whenever its viewport is
    // smaller, instead of squeezing the fixed positions.
    page_->setFixedSize(PageWidth, PageHeight);
    QFont font = page_->font();
    // A pixel size keeps the text the same on every screen so the fixed positions still fit;
    // labels and fields created later inherit this font as children of the page.
    font.setPixelSize(11);
    page_->setFont(font);
    setWidget(page_);
    // Controls first: Refresh looks every name up and dereferences the result, so each control
    // must exist before it runs.
    buildControls();
    Refresh();
}

TRotatedLabel* TFSchema::addLabel(const QString& name, int x, int y, double angle) {
    auto* label = new TRotatedLabel(angle, page_);
    label->setObjectName(name);
    label->move(x, y);
    labels_.insert(name, label);
    return label;
}

QLineEdit* TFSchema::addField(const QString& name, int x, int y, int width) {
    auto* field = new QLineEdit(page_);
    field->setObjectName(name);
    // Display only: the fields are read-only and take no focus, and they are rewritten on each
    // Refresh.
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignRight);
    field->setGeometry(x, y, width, 20);
    fields_.insert(name, field);
    return field;
}

namespace {
// A field's top-left corner. In kOkruhy, circuits 1–4 form a column at x 378, 5 stands alone at
// 448, and 6–13 come in upper and lower pairs at y 221 and 253.
struct TPozice {
    int x, y;
};
// Fields of the thirteen circuits.
constexpr TPozice kOkruhy[TSekudarniChlazeni::PocetOkruhu] = {
    {378, 199}, {378, 224}, {378, 249}, {378, 274}, {448, 239}, {512, 221}, {512, 253},
    {572, 221}, {572, 253}, {638, 221}, {638, 253}, {712, 221}, {712, 253}};
struct TPrvekSchematu {
    const char* Popis;
    TPrvek Prvek;
};
// The text before the first space also names the controls: "C  [wt%]" gives the field JvEditC and
// the caption LabelJvEditC. The fifteen fields stand at x = 4 + i·52, so the last runs from 732 to
// 782, inside the 792 px page.
constexpr TPrvekSchematu kSlozeni[] = {
    {"C  [wt%]", TPrvek::C},  {"Si [wt%]", TPrvek::Si}, {"Mn [wt%]", TPrvek::Mn},
    {"P  [wt%]", TPrvek::P},  {"S  [wt%]", TPrvek::S},  {"Ni [wt%]", TPrvek::Ni},
    {"Cu [wt%]", TPrvek::Cu}, {"Cr [wt%]", TPrvek::Cr}, {"Al [wt%]", TPrvek::Al},
    {"Mo [wt%]", TPrvek::Mo}, {"N  [wt%]", TPrvek::N},  {"Nb [wt%]", TPrvek::Nb},
    {"Ti [wt%]", TPrvek::Ti}, {"V  [wt%]", TPrvek::V},  {"Ca [wt%]", TPrvek::Ca}};
// 50 px wide on a 52 px step leaves a 2 px gap between neighbouring fields.
constexpr int SirkaPrvku = 50;

QString fieldName(const TPrvekSchematu& e) {
    return QStringLiteral("JvEdit") + QString::fromLatin1(e.Popis).section(QLatin1Char(' '), 0, 0);
}
} // namespace

void TFSchema::buildControls() {
    addLabel("JvLabelStroj", 330, 10);
    addLabel("JvLabelBrama", 330, 30);
    addLabel("JvLabelTavba", 70, 21);
    addLabel("JvLabelZnacka", 158, 29);
    addLabel("JvLabelTlici", 120, 96);
    addLabel("JvLabelTl", 198, 133);
    addLabel("JvLabelTs", 198, 165);
    addLabel("JvLabelHladina", 190, 205);
    addLabel("JvLabelHkr", 56, 232, 90);
    addLabel("JvLabeldz", 190, 253);
    // The speed stands between the mould and the circuit numbers: a smaller font keeps
    // it clear of them.
    TRotatedLabel* rychlost = addLabel("JvLabelVlici", 238, 253);
    // Copied from the label, so it is the page's 11 px font shrunk to 10 px; the element captions
    // below reuse it.
    QFont maly = rychlost->font();
    maly.setPixelSize(10);
    rychlost->setFont(maly);
    addLabel("JvLabelR", 246, 285, 45);
    addLabel("JvLabelKrivka", 326, 293, 90);
    addLabel("JvLabelRovna", 456, 496);
    addLabel("JvLabelPaleni", 664, 496);
    addLabel("JvLabelWidth", 560, 128);
    addLabel("JvLabeldw", 648, 96);
    addLabel("JvLabeldh", 704, 40, 90);
    addLabel("JvLabelHeight", 760, 40, 90);
    // Its text is set only here; refreshLabels never touches it, so the caption stays fixed.
    addLabel("LabelOkruhy", 560, 190)->SetText(QStringLiteral("Průtoky okruhů [l/min]"));
    for (int i = 0; i < TSekudarniChlazeni::PocetOkruhu; ++i) {
        const TPozice& at = kOkruhy[i];
        addField(QStringLiteral("JvEditOk%1").arg(i + 1), at.x, at.y, 40);
        // The first five numbers stand where the page has always had them.
        const int x = i < 5 ? at.x - 18 : at.x - (i < 9 ? 14 : 23);
        addLabel(QStringLiteral("LabelOk%1").arg(i + 1), x, at.y + 3)
            ->SetText(QStringLiteral("%1.").arg(i + 1));
    }
    for (int i = 0; i < static_cast<int>(std::size(kSlozeni)); ++i) {
        const int x = 4 + i * 52;
        const QString name = fieldName(kSlozeni[i]);
        // The fields run along y 530, with their captions 16 px above at y 514.
        addField(name, x, 530, SirkaPrvku);
        // A smaller font keeps the fifteen captions apart.
        TRotatedLabel* label = addLabel(QStringLiteral("Label") + name, x, 514);
        label->setFont(maly);
        label->SetText(QString::fromLatin1(kSlozeni[i].Popis));
    }
}

// Each part reads the model objects at call time; nothing is cached between refreshes.
void TFSchema::Refresh() {
    refreshLabels();
    refreshFields();
}

void TFSchema::refreshLabels() {
    // Read on every refresh, so a changed separator appears at the next Refresh.
    const char sep = g_.Setting.DecSepChar();
    // QMap::value returns null for a missing name, which this would dereference, so every name set
    // below must have been added in buildControls.
    auto set = [this](const char* name, const QString& text) {
        labels_.value(QLatin1String(name))->SetText(text);
    };
    const TStroj& stroj = g_.Stroj;
    const TSlab& slab = g_.Slab;
    const TTechnology& tech = g_.Technology;
    set("JvLabelStroj", QStringLiteral("Stroj %1, proud %2").arg(q(stroj.Name)).arg(stroj.Strand));
    set("JvLabelBrama", QStringLiteral("Brama %1 × %2 mm")
                            .arg(number(slab.Width, 0, sep), number(slab.Height, 0, sep)));
    set("JvLabelTavba", QStringLiteral("Tavba %1").arg(q(tech.Meltage)));
    set("JvLabelZnacka", QStringLiteral("Značka ") + q(g_.Material.Nazev()));
    set("JvLabelTlici", QStringLiteral("Tlicí: %1 °C").arg(number(tech.TCast, 0, sep)));
    // Through the getters: both follow the composition as it is now.
    const double likvidus = g_.Material.GetTlikvidus();
    const double solidus = g_.Material.GetTSolidus();
    set("JvLabelTl", QStringLiteral("T likvidus %1 °C").arg(number(likvidus, 1, sep)));
    set("JvLabelTs", QStringLiteral("T solidus %1 °C").arg(number(solidus, 1, sep)));
    set("JvLabelHladina", number(tech.Level, 1, sep));
    set("JvLabelHkr", number(stroj.CrystHeight, 1, sep));
    set("JvLabeldz", number(slab.dz, 2, sep));
    set("JvLabelVlici", QStringLiteral("Rychlost %1 m/min").arg(number(tech.CastSpeed, 2, sep)));
    set("JvLabelR", number(stroj.Radius, 1, sep));
    set("JvLabelKrivka", number(stroj.CurvePart, 1, sep));
    set("JvLabelRovna", number(stroj.StraightPart, 1, sep));
    set("JvLabelPaleni", number(stroj.Burning, 1, sep));
    set("JvLabelWidth", number(slab.Width, 1, sep));
    set("JvLabeldw", number(slab.dw, 2, sep));
    set("JvLabeldh", number(slab.dh, 2, sep));
    set("JvLabelHeight", number(slab.Height, 1, sep));
}

void TFSchema::refreshFields() {
    const char sep = g_.Setting.DecSepChar();
    const TSekudarniChlazeni& chlazeni = g_.SekudarniChlazeni;
    for (int i = 0; i < TSekudarniChlazeni::PocetOkruhu; ++i) {
        // A list with fewer circuits leaves the missing ones empty.
        const QString text = i < chlazeni.OkruhuVSeznamu()
                                 ? number(chlazeni.GetItem(i).GetPrutok(), 1, sep)
                                 : QString();
        // Rebuilds exactly the names that buildControls gave the fields.
        fields_.value(QStringLiteral("JvEditOk%1").arg(i + 1))->setText(text);
    }
    // Three decimals with the set separator: 0.12 with ',' shows as 0,120.
    for (const TPrvekSchematu& e : kSlozeni)
        fields_.value(fieldName(e))->setText(number(g_.Material.Prvek(e.Prvek), 3, sep));
}

// A null pointer from either map skips its branch, so an unknown name falls through to the empty
// string.
QString TFSchema::Text(const QString& name) const {
    if (const TRotatedLabel* label = labels_.value(name))
        return label->Text();
    if (const QLineEdit* field = fields_.value(name))
        return field->text();
    return {};
}

// Label names (JvLabel…, LabelOk…, LabelJvEdit…) and field names (JvEditOk…, JvEdit plus element)
// never coincide, so merging the maps loses no entry; QMap keeps the result sorted by name.
QMap<QString, QWidget*> TFSchema::Controls() const {
    QMap<QString, QWidget*> all;
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it)
        all.insert(it.key(), it.value());
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

TFSchema* InstallSchema(TMain& main, TDataGlobal& global) {
    auto* schema = new TFSchema(global);
    // The QPointer turns null when the page is destroyed, so a callback that outlives the page
    // calls nothing.
    QPointer<TFSchema> guard(schema);
    main.SetSchemaPage(schema, [guard] {
        if (guard)
            guard->Refresh();
    });
    return schema;
}

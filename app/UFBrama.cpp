/*
 * A modal dialog that edits a copy of the global slab: its width, one of three offered
 * thicknesses, and the mesh, given either by node counts or by element sizes. In the active mode,
 * editing one set of mesh fields makes the copy derive the other set through ComputeNodes or
 * ComputeSpacing and show it. Ready guards that feedback, so filling the fields at construction
 * and closing the dialog recompute nothing. OK checks the fields, builds a new slab from the copy
 * and the fields, recomputes its mesh, puts it into the global data, carries the fields over to
 * the new mesh, saves it and logs. Storno leaves the global slab untouched.
 */
#include "app/UFBrama.h"

#include "app/UApplication.h"
#include "app/UEditorPrvky.h"
#include "app/UdModelSteps.h"
#include "app/Udglobal.h"
#include "model/UoDef.h"
#include "model/UoZachytHlaseni.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Message code under which every refusal of the mesh is logged; KodUlozeno is logged only after a
// successful save.
constexpr int KodSit = 146;
constexpr int KodUlozeno = 148;

// The hatched cross-section with its width w, thickness h and one element dw x dh.
class TObrazekBramy : public QWidget {
public:
    // The picture is drawn at fixed pixel coordinates, so the widget keeps one size.
    TObrazekBramy() { setFixedSize(320, 200); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QRect slab(40, 40, 250, 110);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QBrush(Qt::gray, Qt::BDiagPattern));
        p.drawRect(slab);
        const QRect element(slab.left(), slab.top(), 30, 22);
        p.setBrush(QColor(255, 220, 120));
        p.setPen(QPen(Qt::darkRed, 1));
        p.drawRect(element);
        p.setPen(Qt::black);
        // The label box is moved 24 px down and widened by 40 px, so the text sits under the
        // element rather than inside it.
        p.drawText(element.adjusted(0, 24, 40, 24), QStringLiteral("dw × dh"));
        // Dimension lines.
        p.drawLine(slab.left(), slab.bottom() + 18, slab.right(), slab.bottom() + 18);
        p.drawText(QRect(slab.left(), slab.bottom() + 20, slab.width(), 20), Qt::AlignCenter,
                   QStringLiteral("w"));
        p.drawLine(slab.right() + 14, slab.top(), slab.right() + 14, slab.bottom());
        p.drawText(QRect(slab.right() + 16, slab.top(), 20, slab.height()), Qt::AlignCenter,
                   QStringLiteral("h"));
    }
};

// The same prefix is used by the checks on OK, so live refusals and refusals on OK read alike in
// the message list.
void refuse(const std::string& why) {
    LogHlaseni(KodSit, "Výpočetní síť bramy nezměněna: " + why);
}
} // namespace

// Thresholds sit just below the offered 180 and 250. Example: 145 gives item 0, 180 or 200 gives
// item 1, 250 or 300 gives item 2, and 179.5 still gives item 1.
int TFBrama::VyskaItem(double height) {
    if (height < 179)
        return 0;
    return height >= 249 ? 2 : 1;
}

TFBrama::TFBrama(TDataGlobal& global, TDMFIB* module, QWidget* parent)
    : QDialog(parent), g_(global), module_(module), kopie_(global.Slab) {
    setObjectName(QStringLiteral("FBrama"));
    setWindowTitle(QStringLiteral("Rozměry bramy a sítě"));
    buildControls();
    fillControls();
    // Ready becomes true only after fillControls, so the setValue calls there do not run
    // sizesChanged or countsChanged and so do not recompute the copy.
    Ready = true;
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

void TFBrama::buildControls() {
    const char sep = g_.Setting.DecSepChar();
    sirka_ = NewFloatSpin(0, 1600, 10, 1, sep, QStringLiteral("Zadání šírky bramy [mm]"));
    auto* top = new QGridLayout;
    // The picture spans three rows of column 0. Row 2 stretches, which keeps the width and
    // thickness fields at the top of column 1.
    top->addWidget(new TObrazekBramy, 0, 0, 3, 1);
    top->addWidget(CaptionAbove(QStringLiteral("w-šírka bramy [mm]"), sirka_), 0, 1);
    top->addWidget(buildThickness(), 1, 1);
    top->setRowStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildMeshEdits());
    const TOkStorno b = AddOkStorno(
        layout, this, QString::fromUtf8(HintOK), QString::fromUtf8(HintStorno),
        [this] { JvImgBtnOKClick(); }, [this] { JvImgBtnCancelClick(); });
    ok_ = b.Ok;
    storno_ = b.Storno;
}

QWidget* TFBrama::buildThickness() {
    auto* box = new QGroupBox(QStringLiteral("h-výška bramy [mm]"));
    auto* layout = new QVBoxLayout(box);
    // Button ids 0 to 2 are the indices into Vysky that chosenHeight reads through checkedId.
    vyskaGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        vyska_[static_cast<std::size_t>(i)] =
            new QRadioButton(QStringLiteral("%1 mm").arg(Vysky[static_cast<std::size_t>(i)]));
        vyskaGroup_->addButton(vyska_[static_cast<std::size_t>(i)], i);
        layout->addWidget(vyska_[static_cast<std::size_t>(i)]);
    }
    // Only a choice of the user replaces the stored thickness.
    connect(vyskaGroup_, &QButtonGroup::buttonClicked, this, [this] { vyskaZmenena_ = true; });
    return box;
}

QWidget* TFBrama::buildMeshEdits() {
    const char sep = g_.Setting.DecSepChar();
    // A spacing that divides a dimension is shown to the micrometre, not with every digit
    // of the division; the field keeps it whole.
    TCisloPole* velikosti[3] = {NewFloatSpin(0, 200, 1, -1, sep), NewFloatSpin(0, 200, 1, -1, sep),
                                NewFloatSpin(0, 500, 1, -1, sep)};
    for (TCisloPole* v : velikosti)
        v->NejviceMist(3);
    dw_ = velikosti[0];
    dh_ = velikosti[1];
    dz_ = velikosti[2];
    nw_ = NewIntSpin(0, 200);
    nh_ = NewIntSpin(0, 200);
    nz_ = NewIntSpin(0, 2000);
    auto* grid = new QGridLayout;
    const QString sizeCaptions[3] = {QStringLiteral("dw-šírka elementu [mm]"),
                                     QStringLiteral("dh-výška elementu [mm]"),
                                     QStringLiteral("dz-délka elementu [mm]")};
    const QString countCaptions[3] = {QStringLiteral("nw-počet uzlů"),
                                      QStringLiteral("nh-počet uzlů"),
                                      QStringLiteral("nz-počet uzlů")};
    QDoubleSpinBox* sizes[3] = {dw_, dh_, dz_};
    QSpinBox* counts[3] = {nw_, nh_, nz_};
    // Each field change recomputes the copy. A size change derives the counts, and a count change
    // derives the sizes.
    for (int i = 0; i < 3; ++i) {
        // A typed value counts once it is confirmed, not at every keystroke.
        sizes[i]->setKeyboardTracking(false);
        counts[i]->setKeyboardTracking(false);
        grid->addWidget(CaptionAbove(sizeCaptions[i], sizes[i]), 0, i);
        grid->addWidget(CaptionAbove(countCaptions[i], counts[i]), 1, i);
        connect(sizes[i], &QDoubleSpinBox::valueChanged, this, [this] { sizesChanged(); });
        connect(counts[i], &QSpinBox::valueChanged, this, [this] { countsChanged(); });
    }
    auto* mode = new QGroupBox(QStringLiteral("&Generace sítě"));
    auto* modeLayout = new QVBoxLayout(mode);
    // Only a click switches the mode; the initial setChecked in fillControls does not.
    generace_ = {new QRadioButton(QStringLiteral("Počtem uzlů")),
                 new QRadioButton(QStringLiteral("Rozměrem prvků"))};
    for (QRadioButton* b : generace_)
        modeLayout->addWidget(b);
    connect(generace_[0], &QRadioButton::clicked, this, [this] { setMode(true); });
    connect(generace_[1], &QRadioButton::clicked, this, [this] { setMode(false); });
    grid->addWidget(mode, 0, 3, 2, 1);

    auto* box = new QWidget;
    box->setLayout(grid);
    return box;
}

void TFBrama::fillControls() {
    sirka_->setValue(kopie_.Width);
    // Marks the offered thickness nearest the stored one, chosen by the VyskaItem thresholds.
    vyska_[static_cast<std::size_t>(VyskaItem(kopie_.Height))]->setChecked(true);
    showSizes();
    showCounts();
    // The editor opens in the mode the slab was stored with.
    const bool byCounts = kopie_.nodeyes;
    generace_[byCounts ? 0 : 1]->setChecked(true);
    for (QDoubleSpinBox* e : {dw_, dh_, dz_})
        e->setReadOnly(byCounts);
    for (QSpinBox* e : {nw_, nh_, nz_})
        e->setReadOnly(!byCounts);
}

// The copy is recomputed here but no field is shown again, and the results of ComputeNodes and
// ComputeSpacing are not checked.
void TFBrama::setMode(bool byCounts) {
    for (QDoubleSpinBox* e : {dw_, dh_, dz_})
        e->setReadOnly(byCounts);
    for (QSpinBox* e : {nw_, nh_, nz_})
        e->setReadOnly(!byCounts);
    if (byCounts)
        kopie_.ComputeNodes();
    else
        kopie_.ComputeSpacing();
}

// Counts of at least 2 divide each direction into elements.
bool TFBrama::takeCounts(TSlab& slab) const {
    // Nothing is written to the slab on a refusal. Example: nw 1, nh 5, nz 10 is refused whole,
    // and all three old counts stay.
    if (nw_->value() < 2 || nh_->value() < 2 || nz_->value() < 2) {
        refuse("počet uzlů musí být alespoň 2");
        return false;
    }
    slab.nw = nw_->value();
    slab.nh = nh_->value();
    slab.nz = nz_->value();
    return true;
}

bool TFBrama::takeSizes(TSlab& slab) const {
    // A refusal leaves all three sizes of the slab as they were. A size of zero or less in any
    // direction refuses the whole set.
    if (dw_->value() <= 0 || dh_->value() <= 0 || dz_->value() <= 0) {
        refuse("rozměr prvku musí být kladný");
        return false;
    }
    slab.dw = dw_->value();
    slab.dh = dh_->value();
    slab.dz = dz_->value();
    return true;
}

// Showing a new value fires the other handler in turn; the values settle once the sizes
// divide each direction into whole elements.
void TFBrama::sizesChanged() {
    // A refused value leaves the copy unchanged and shows nothing. A ComputeNodes failure leaves
    // the count fields as they were.
    if (Ready && takeSizes(kopie_) && kopie_.ComputeNodes())
        showCounts();
}

void TFBrama::countsChanged() {
    if (Ready && takeCounts(kopie_) && kopie_.ComputeSpacing())
        showSizes();
}

void TFBrama::showCounts() {
    // Each setValue can run countsChanged, which reads all three count fields, including those not
    // yet updated here.
    nz_->setValue(kopie_.nz);
    nw_->setValue(kopie_.nw);
    nh_->setValue(kopie_.nh);
}

void TFBrama::showSizes() {
    dw_->setValue(kopie_.dw);
    dh_->setValue(kopie_.dh);
    dz_->setValue(kopie_.dz);
}

double TFBrama::chosenHeight() const {
    const int item = vyskaGroup_->checkedId();
    // With no thickness checked (checkedId −1), this falls back to the last offered value, 250.
    return item >= 0 ? Vysky[static_cast<std::size_t>(item)] : Vysky[2];
}

void TFBrama::JvImgBtnOKClick() {
    const std::string nezmeneno = "Výpočetní síť bramy nezměněna: ";
    // FieldsInRange runs first, so the checks below see only numbers within the fields' ranges.
    if (!FieldsInRange(this, KodSit, nezmeneno))
        return;
    // The negated comparison also refuses a value that is not a number.
    if (!(sirka_->value() > 0)) {
        Refuse(this, sirka_, KodSit, nezmeneno + "šířka bramy musí být kladná");
        return;
    }
    // Only the active set is checked, and the first bad field is focused. takeCounts and takeSizes
    // repeat the check below but do not focus.
    if (generace_[0]->isChecked()) {
        for (QSpinBox* n : {nw_, nh_, nz_})
            if (n->value() < 2) {
                Refuse(this, n, KodSit, nezmeneno + "počet uzlů musí být alespoň 2");
                return;
            }
    } else {
        for (QDoubleSpinBox* d : {dw_, dh_, dz_})
            if (!(d->value() > 0)) {
                Refuse(this, d, KodSit, nezmeneno + "rozměr prvku musí být kladný");
                return;
            }
    }
    // The new slab starts from the copy, so the mesh values of the inactive set go along as the
    // copy last derived them.
    TSlab slab = kopie_;
    slab.Width = sirka_->value();
    if (vyskaZmenena_)
        slab.Height = chosenHeight();
    const bool byCounts = generace_[0]->isChecked();
    if (!(byCounts ? takeCounts(slab) : takeSizes(slab)))
        return;
    slab.nodeyes = byCounts;
    TZachytHlaseni zachyt;
    // Recomputing checks that the mesh from the active set is whole. On a refusal the dialog stays
    // open and the global slab is unchanged.
    if (!(byCounts ? slab.ComputeSpacing() : slab.ComputeNodes())) {
        ShowRefusal(this, zachyt.Posledni()); // the mesh refused, as logged
        return;
    }
    // Cleared before the global data change, so no field handler touches the copy while the dialog
    // closes.
    Ready = false;
    const TSlab predtim = g_.Slab;
    g_.Slab = slab;
    // The slab as it was before OK is passed with the new one already in place.
    PoleNaSitBramy(g_, &predtim);
    // The dialog is accepted whether or not the save succeeds; only a successful save logs
    // KodUlozeno.
    if (SaveEdited(module_, "Slab", "rozměr bramy",
                   [&](TModelDb& db, std::string& e) { return g_.Slab.SaveToDB(db, &e); }))
        LogHlaseni(KodUlozeno, "Zapsány rozměry bramy a výpočetní sítě");
    accept();
}

void TFBrama::JvImgBtnCancelClick() {
    // Storno drops the copy and leaves the global slab as it was.
    Ready = false;
    reject();
}

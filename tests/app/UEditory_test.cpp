// The editors wired to the main window's actions: enabled once installed, the ones that
// replace shared model state disabled while a calculation runs, and an action opening its
// editor with the program's model-database module.
#include "app/UEditory.h"

#include "EditorTestSupport.h"
#include "app/UFBrama.h"
#include "app/UMain.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QTimer>

namespace {

class EditoryTest : public EditorTest {};

TEST_F(EditoryTest, ActionsOpenTheEditorsAndWaitForARunningCalculation) {
    TMain main(*global);
    const char* const names[] = {"ABrama", "ATechnologie", "AStroj", "AKrystalizator",
                                 "ASekundarni"};
    for (const char* name : names)
        EXPECT_FALSE(main.Action(name)->isEnabled()) << name;
    InstallEditors(main, *global);
    for (const char* name : names)
        EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
    main.SetCalculationRunning(true);
    for (const char* name : names)
        EXPECT_EQ(main.Action(name)->isEnabled(), std::string(name) == "AStroj") << name;
    main.SetCalculationRunning(false);

    // F2 opens the slab editor; its OK saves through the program's module.
    ASSERT_EQ(global->ModelDb.lock(), module);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFBrama*>(QApplication::activeModalWidget());
        opened = form != nullptr;
        if (form) {
            form->Sirka()->setValue(1400);
            form->JvImgBtnOKClick();
        }
    });
    main.Action("ABrama")->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(global->Slab.Width, 1400);
    EXPECT_DOUBLE_EQ(Rows("ROZMER").front().GetDouble("SIRKA"), 1400);
}

} // namespace

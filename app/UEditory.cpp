#include "app/UEditory.h"

#include "app/UFBrama.h"
#include "app/UFTechnologie.h"
#include "app/UMain.h"
#include "app/UdFIB.h"

void InstallEditors(TMain& main, TDataGlobal& g) {
    main.RegisterModalForm(QStringLiteral("ABrama"),
                           [&g](QWidget* parent) { return new TFBrama(g, DMFIB, parent); });
    main.RegisterModalForm(QStringLiteral("ATechnologie"),
                           [&g](QWidget* parent) { return new TFTechnologie(g, DMFIB, parent); });
}

// The preparation editors of the main window: slab and mesh (F2), technology (F3),
// machine, mould and secondary cooling, each a modal dialog on its action.
#pragma once

class TDataGlobal;
class TMain;

// Binds ABrama, ATechnologie, AStroj, AKrystalizator and ASekundarni to their editors. The
// editors save through the model-database module of the running program (TDataGlobal::ModelDb).
void InstallEditors(TMain& main, TDataGlobal& global);

// The model objects' loaders in start-up order and savers in exit order, handed to the
// model-database module, and the creation of both database modules from the settings.
#pragma once

#include "app/UdData.h"
#include "app/UdFIB.h"

#include <memory>

class TDataGlobal;
class TSlab;

TDbSteps ModelLoadSteps(TDataGlobal& global);
TDbSteps ModelSaveSteps(TDataGlobal& global);

// Connects the model database named by the settings (creating and filling a missing one
// with the demo casting case), loads the model objects from it and sizes the field for the
// loaded case's grid.
std::shared_ptr<TDMFIB> ConnectModelDatabase(TDataGlobal& global);
// Connects the results database named by the settings; failures are only logged.
std::shared_ptr<TDMData> ConnectResultsDatabase(TDataGlobal& global);

// Keeps the field on the case's grid: when the slab's node counts differ from the field's, or
// its steps from those of the slab `predtim` (the slab before a change), the field is sized
// anew and cleared, since a field of another grid cannot be shown on this one. Every view
// that counts sections then counts the case's.
void PoleNaSitBramy(TDataGlobal& global, const TSlab* predtim = nullptr);

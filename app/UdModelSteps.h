// The model objects' loaders in start-up order and savers in exit order, handed to the
// model-database module, and the creation of both database modules from the settings.
#pragma once

#include "app/UdData.h"
#include "app/UdFIB.h"

#include <memory>

class TDataGlobal;

TDbSteps ModelLoadSteps(TDataGlobal& global);
TDbSteps ModelSaveSteps(TDataGlobal& global);

// Connects the model database named by the settings (creating and filling a missing one
// with the demo casting case) and loads the model objects from it.
std::shared_ptr<TDMFIB> ConnectModelDatabase(TDataGlobal& global);
// Connects the results database named by the settings; failures are only logged.
std::shared_ptr<TDMData> ConnectResultsDatabase(TDataGlobal& global);

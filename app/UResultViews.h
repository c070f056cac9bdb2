// Binds every docked result view kind to the main window: the factory of each kind
// creates its view with the model objects it draws from.
#pragma once

class TDataGlobal;
class TMain;

void RegisterResultViews(TMain& main, TDataGlobal& global);

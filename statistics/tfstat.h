#pragma once
// The statistics window: how many cells of each tile code 1..40 the current level holds.

#include <QDialog>

class TFStat;
// Made hidden at start-up, right after the main window; lives for the whole run.
extern TFStat* FStat;

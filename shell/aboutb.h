#pragma once
// The about box.

// Creates the box, shows it modally, destroys it.
void ShowAboutBox();

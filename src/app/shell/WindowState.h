#pragma once
// The main window's geometry, toolbar state, splitter and table header, kept
// in the settings from one quit to the next launch.
class MainWindow;

namespace WindowState {

void save(const MainWindow& window);
// Whether the splitter's place was stored (else the window sets it once shown).
bool restore(MainWindow& window);

} // namespace WindowState

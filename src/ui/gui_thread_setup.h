// What the GUI thread needs from the system before the first window is made.
#pragma once

namespace ui {

// On Windows, COM in a single-threaded apartment, as the shell's objects (links, property
// sheets, file operations) and the windows platform of Qt expect; undone when the object goes.
// Other systems need nothing. Made once, at the top of main, before the application object.
class GuiThreadSetup {
public:
    GuiThreadSetup();
    ~GuiThreadSetup();
    GuiThreadSetup(const GuiThreadSetup&) = delete;
    GuiThreadSetup& operator=(const GuiThreadSetup&) = delete;

    // False when the system refused (the thread was in another apartment already).
    bool ready() const { return m_ready; }

private:
    bool m_ready = false;
};

} // namespace ui

/*
 * Asks nothing of the system here, so the object always reports itself ready.
 */
#include "ui/gui_thread_setup.h"

namespace ui {

GuiThreadSetup::GuiThreadSetup() : m_ready(true) {}
GuiThreadSetup::~GuiThreadSetup() = default;

} // namespace ui

#include "ui/gui_thread_setup.h"

#include <objbase.h>

namespace ui {

GuiThreadSetup::GuiThreadSetup()
    : m_ready(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

GuiThreadSetup::~GuiThreadSetup() {
    // Every successful call, S_FALSE included, is matched by one CoUninitialize.
    if (m_ready)
        CoUninitialize();
}

} // namespace ui

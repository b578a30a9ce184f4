#include "shell/shell_open.h"

namespace shell {

namespace {

// Set and read on the thread that opens (the GUI thread); each opening copies it.
LateOpenFailureHandler& handlerSlot() {
    static LateOpenFailureHandler handler;
    return handler;
}

} // namespace

void setLateOpenFailureHandler(LateOpenFailureHandler handler) {
    handlerSlot() = std::move(handler);
}

const LateOpenFailureHandler& lateOpenFailureHandler() {
    return handlerSlot();
}

} // namespace shell

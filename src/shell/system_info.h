// The names the print view shows for the machine and the person using it.
#pragma once

#include <string>

namespace shell {

// The computer's name (Windows: GetComputerNameW; elsewhere the host name); empty when the
// system does not give one.
std::u16string computerName();

// The name of the user who runs the program (Windows: GetUserNameW; elsewhere the login name
// of the real user id); empty when the system does not give one.
std::u16string userName();

} // namespace shell

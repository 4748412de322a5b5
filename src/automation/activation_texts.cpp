#include "automation/activation.h"

namespace tabulo::automation {

// Both start with the system's own text for the failure (MK_E_UNAVAILABLE,
// CO_E_CLASSSTRING) and say what to do about it.
std::string NotRunningText(std::string_view progId) {
  return "Operation unavailable: no running application is registered as \"" + std::string(progId) +
         "\". Start it and try again.";
}

std::string NotInstalledText(std::string_view progId) {
  return "Invalid class string: no application is installed as \"" + std::string(progId) + "\".";
}

}  // namespace tabulo::automation

/*
 * Builds the text form of an ad failure: code 3 with message "No fill" gives "Code: 3, Message: No
 * fill".
 */
#include "platform/kits/ad_service.h"

namespace engine {

std::string AdError::toString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

}  // namespace engine

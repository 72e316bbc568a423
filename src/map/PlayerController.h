#pragma once
// The hero. The player loop walks it around the road and hands it to the fights.

#include "map/AbstractCharacterController.h"

namespace lw {

class PlayerController : public AbstractCharacterController {};

}  // namespace lw

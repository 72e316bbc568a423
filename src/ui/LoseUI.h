#pragma once
// The screen of a lost level: the end screen as it is.

#include "ui/EndUI.h"

namespace lw {

class LoseUI : public EndUI {};

}  // namespace lw

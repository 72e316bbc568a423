#pragma once
// What a level hands to its end screen. Nothing yet: a fresh record per level, so that screens which grow
// data later start clean every time.

namespace lw {

struct EndScreenInfo {};

}  // namespace lw

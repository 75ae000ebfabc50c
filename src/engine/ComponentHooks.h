#pragma once
// The lifecycle hooks of a component, as bits: a node marks the ones a component's type leaves as
// the base no-op when it adds the component, and the engine skips those calls.
#include <cstdint>

namespace engine {

using ComponentHook = uint8_t;
inline constexpr ComponentHook kHookAwake = 1;
inline constexpr ComponentHook kHookOnEnable = 2;
inline constexpr ComponentHook kHookStart = 4;
inline constexpr ComponentHook kHookOnDisable = 8;
inline constexpr ComponentHook kHookOnDestroy = 16;

}  // namespace engine

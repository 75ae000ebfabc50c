#pragma once
// A template ("prefab"): builds its subtree as the last child of `parent` and returns its main
// component. Empty until the scene that supplies it sets it.
#include <functional>

namespace engine {
class Node;
}

template <class T>
using Prefab = std::function<T&(engine::Node& parent)>;

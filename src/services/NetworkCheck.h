#pragma once
// The connectivity probe.
#include "engine/Component.h"

class NetworkCheck : public engine::Component {
public:
    // Whether the platform reports any network reachability.
    static bool IsInternetConnection();
};

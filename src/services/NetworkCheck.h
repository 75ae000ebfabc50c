#pragma once
// The connectivity probe: while the platform reports a network, asks the probe address every few
// seconds whether it really answers, and keeps the verdict in Speed. Runs only when the setting
// probe.url names an address; without it no request is ever made.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

class NetworkCheck : public engine::Component {
public:
    static engine::Ref<NetworkCheck> Inst;

    static float RespTime;  // 0 after a good probe, 100 after a missed one
    static int32_t Speed;   // 1: the network works; 0: more than 2 probes in a row missed
    int32_t MissCounter = 0;      // probes missed in a row
    bool isPongReceived = false;  // the current probe has been answered
    bool is_Robot = false;        // each probe gets 3 s instead of 2 s
    std::string BaseURL;          // the probe's base address (setting probe.url; empty: no probe)

    // Whether the platform reports some network reachability.
    static bool IsInternetConnection();
    // Creates the instance on its own surviving node when none exists; returns it.
    static NetworkCheck& ensure();

    // The probe loop (all waits in real time).
    engine::Task CheckInternetSpeed();
    // One probe: GET BaseURL + "check". Never starts while the previous probe is in flight; an
    // answer counts only for the probe that asked.
    void PingOnServer();
    // Whether a probe request is still waiting for its answer.
    bool probeInFlight() const { return inFlight_; }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    uint64_t probe_ = 0;  // the current probe's number
    bool inFlight_ = false;
};

#pragma once
// The one path of every rewarded-video offer (the alert's "watch" and "freechip", the free-chips
// and free-spin screens): the ad network's video when it has one loaded, else the mediation
// service's when it has one ready.
namespace RewardedVideoOffer {

// Plays a video from the first service that has one; false when neither has (the caller toasts).
bool Play();

}  // namespace RewardedVideoOffer

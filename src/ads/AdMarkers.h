#pragma once
// Empty markers carried by ad screens: they tag the screen and do nothing when
// they start or every frame.
#include "platform/engine/Component.h"

class AdsOver : public tz::Component {};

class AdsCloset : public tz::Component {};

class AdsInterface : public tz::Component {};

class ShowInterstitialAd : public tz::Component {};

class MuestraAds : public tz::Component {
 public:
  MuestraAds() { Bind<&MuestraAds::MostrarAnuncio>("MostrarAnuncio"); }
  void MostrarAnuncio() {}
};

#pragma once
// The companion of the AppsFlyer provider: starts the attribution client and hears its notices,
// which only go to the client's own log.
#include <string>

#include "platform/analytics/appsflyer_client.h"
#include "platform/component.h"

class AppsFlyerObjectScript : public Component, public AppsFlyerConversionListener {
  RS_REFLECT(AppsFlyerObjectScript, Component)

 public:
  void Init(const std::string& androidDevKey, const std::string& iOSDevKey, const std::string& appleId);

  void OnConversionDataSuccess(const std::string& conversionData) override;
  void OnConversionDataFail(const std::string& error) override;
  void OnAppOpenAttribution(const std::string& attributionData) override;
  void OnAppOpenAttributionFailure(const std::string& error) override;
};

/*
 * Starts the AppsFlyer client with this component as its listener and passes each notice on to the
 * client's log, with no effect on the game.
 */
#include "services/appsflyer_object_script.h"

#include "platform/analytics/analytics_services.h"

// This build runs the Android path of the client: the iOS key is not used.
void AppsFlyerObjectScript::Init(const std::string& androidDevKey, const std::string& /*iOSDevKey*/,
                                 const std::string& appleId) {
  AppsFlyerClient& client = Analytics::Services(GetEngine()).AppsFlyer();
  // Must precede StartSDK, so that the keys and the listener are in place when the client starts.
  // The client receives a plain pointer, so this component has to stay alive while notices can
  // come.
  client.InitSDK(androidDevKey, appleId, this);
  client.StartSDK();
}

void AppsFlyerObjectScript::OnConversionDataSuccess(const std::string& conversionData) {
  AppsFlyerClient::AFLog("onConversionDataSuccess", conversionData);
}
void AppsFlyerObjectScript::OnConversionDataFail(const std::string& error) {
  AppsFlyerClient::AFLog("onConversionDataFail", error);
}
void AppsFlyerObjectScript::OnAppOpenAttribution(const std::string& attributionData) {
  AppsFlyerClient::AFLog("onAppOpenAttribution", attributionData);
}
void AppsFlyerObjectScript::OnAppOpenAttributionFailure(const std::string& error) {
  AppsFlyerClient::AFLog("onAppOpenAttributionFailure", error);
}

#pragma once
// The five analytics providers, one per outside service. Their keys and ids are settings of the
// build: authored in content, or given in the environment (RAILSHOT_<SERVICE>_<FIELD>).
#include <atomic>
#include <string>

#include "services/analytics_provider.h"
#include "services/appsflyer_object_script.h"

// AppsFlyer attribution: every value goes out as text.
class AnalyticsProviderAppsflyer : public AnalyticsProvider {
  RS_REFLECT(AnalyticsProviderAppsflyer, AnalyticsProvider)

 public:
  void Init() override;
  void SendEvent(const std::string& eventName, const EventParameters& parameters) override;

  static void Reflect(TypeBuilder<AnalyticsProviderAppsflyer>& t) {
    t.Field("androidDevKey", &AnalyticsProviderAppsflyer::androidDevKey)
        .Field("iOSDevKey", &AnalyticsProviderAppsflyer::iOSDevKey)
        .Field("appleId", &AnalyticsProviderAppsflyer::appleId);
  }

 private:
  std::string androidDevKey;
  std::string iOSDevKey;
  std::string appleId;
  Handle<AppsFlyerObjectScript> _appsFlyerObject;
};

// D2D: typed parameters; values of other types (booleans) are left out.
class AnalyticsProviderD2D : public AnalyticsProvider {
  RS_REFLECT(AnalyticsProviderD2D, AnalyticsProvider)

 public:
  void Init() override;
  void SendEvent(const std::string& eventName, const EventParameters& parameters) override;

  static void Reflect(TypeBuilder<AnalyticsProviderD2D>& t) {
    t.Field("_androidAppId", &AnalyticsProviderD2D::_androidAppId)
        .Field("_androidAppSecret", &AnalyticsProviderD2D::_androidAppSecret)
        .Field("_iosAppId", &AnalyticsProviderD2D::_iosAppId)
        .Field("_iosAppSecret", &AnalyticsProviderD2D::_iosAppSecret);
  }

 private:
  std::string _androidAppId;
  std::string _androidAppSecret;
  std::string _iosAppId;
  std::string _iosAppSecret;
};

// Facebook app events: the parameters unchanged.
class AnalyticsProviderFacebook : public AnalyticsProvider {
  RS_REFLECT(AnalyticsProviderFacebook, AnalyticsProvider)

 public:
  void Init() override;
  void SendEvent(const std::string& eventName, const EventParameters& parameters) override;
  void SwitchGame() override;

  static void Reflect(TypeBuilder<AnalyticsProviderFacebook>& t) { t.Field("_appId", &AnalyticsProviderFacebook::_appId); }

 private:
  std::string _appId;
};

// Firebase: sends only once its dependencies were confirmed, which happens in Init.
class AnalyticsProviderFireBase : public AnalyticsProvider {
  RS_REFLECT(AnalyticsProviderFireBase, AnalyticsProvider)

 public:
  void Init() override;
  void SendEvent(const std::string& eventName, const EventParameters& parameters) override;

 private:
  std::atomic<bool> _isInitialized{false};  // the dependency answer may set it from another thread
};

// Metrica: the parameters unchanged, into the client's buffer.
class AnalyticsProviderMetrica : public AnalyticsProvider {
  RS_REFLECT(AnalyticsProviderMetrica, AnalyticsProvider)

 public:
  void SendEvent(const std::string& eventName, const EventParameters& parameters) override;
};

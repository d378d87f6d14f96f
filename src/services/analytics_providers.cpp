/*
 * Adapts the hub's events to five outside analytics clients, all reached through
 * Analytics::Services. Where a provider has an Init, it configures or starts its client; SendEvent
 * then converts the parameters to the form that client takes. Facebook and Firebase drop events
 * until they are initialized and keep none for later, so their Init has to succeed first.
 */
#include "services/analytics_providers.h"

#include <cstdint>
#include <vector>

#include "platform/analytics/analytics_services.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace {
// Joins several lambdas into one visitor, so that std::visit picks the branch by the type of the
// held value. A generic lambda among them is the fallback, and it also wins over a branch that
// would need a conversion.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler deduce the base types from the lambdas in the braces, as their types have no
// names to write.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

void AnalyticsProviderAppsflyer::Init() {
  // A repeated Init does nothing while the companion lives; once that is gone, the handle is empty
  // and a new one is built.
  if (_appsFlyerObject) return;
  SceneObject* o = SceneObject::Create(GetEngine(), "AppsFlyerObject");
  // The companion becomes the client's listener, so it must not vanish with a level.
  o->DontDestroyOnLoad();
  AppsFlyerObjectScript* script = o->AddComponent<AppsFlyerObjectScript>();
  _appsFlyerObject = script;
  script->Init(BuildSetting(androidDevKey, "RAILSHOT_APPSFLYER_ANDROIDDEVKEY"),
               BuildSetting(iOSDevKey, "RAILSHOT_APPSFLYER_IOSDEVKEY"), BuildSetting(appleId, "RAILSHOT_APPSFLYER_APPLEID"));
}

void AnalyticsProviderAppsflyer::SendEvent(const std::string& eventName, const EventParameters& parameters) {
  AppsFlyerClient::EventValues values;
  // An absent value still goes out, as its key with empty text.
  for (const auto& [key, value] : parameters) values.emplace_back(key, ToText(value));
  Analytics::Services(GetEngine()).AppsFlyer().SendEvent(eventName, values);
}

void AnalyticsProviderD2D::Init() {
  Analytics::Services(GetEngine()).D2D().Init(BuildSetting(_androidAppId, "RAILSHOT_D2D_ANDROIDAPPID"),
                                   BuildSetting(_androidAppSecret, "RAILSHOT_D2D_ANDROIDAPPSECRET"));
}

void AnalyticsProviderD2D::SendEvent(const std::string& eventName, const EventParameters& parameters) {
  D2DClient& client = Analytics::Services(GetEngine()).D2D();
  if (parameters.Empty()) {
    client.SendEvent(eventName);
    return;
  }
  D2DParameters set;
  for (const auto& entry : parameters) {
    const auto& [key, value] = entry;
    const auto& name = key;  // lambdas capture variables, not the names of a structured binding
    // A float is widened to double. Booleans and absent values fall to the last branch, which adds
    // nothing, so the hub's "connection" does not reach D2D.
    std::visit(Overloaded{[&](std::int32_t v) { set.Add(name, v); }, [&](float v) { set.Add(name, static_cast<double>(v)); },
                          [&](const std::string& v) { set.Add(name, v); }, [&](double v) { set.Add(name, v); },
                          [&](std::int64_t v) { set.Add(name, v); }, [](const auto&) {}},
               value);
  }
  client.SendEvent(eventName, set);
}

void AnalyticsProviderFacebook::Init() {
  FacebookClient& client = Analytics::Services(GetEngine()).Facebook();
  // A client that is already running is left as it is.
  if (!client.IsInitialized()) client.Init();
}

void AnalyticsProviderFacebook::SendEvent(const std::string& eventName, const EventParameters& parameters) {
  FacebookClient& client = Analytics::Services(GetEngine()).Facebook();
  if (client.IsInitialized()) client.LogAppEvent(eventName, std::nullopt, parameters);
}

void AnalyticsProviderFacebook::SwitchGame() {
  Analytics::Services(GetEngine()).Facebook().SetAppIds({BuildSetting(_appId, "RAILSHOT_FACEBOOK_APPID")});
}

void AnalyticsProviderFireBase::Init() {
  // The answer may come after Init has returned, and it uses this provider directly, so the
  // provider must live until then.
  Analytics::Services(GetEngine()).Firebase().CheckAndFixDependenciesAsync([this](FirebaseDependencyStatus status) {
    if (status == FirebaseDependencyStatus::Available) {
      Analytics::Services(GetEngine()).Firebase().SetLogLevel(FirebaseLogLevel::Warning);
      // Set after the log level, because SendEvent uses the client as soon as it reads true here.
      _isInitialized = true;
    } else {
      Log::Error("Could not resolve all Firebase dependencies: " + ToString(status));
    }
  });
}

void AnalyticsProviderFireBase::SendEvent(const std::string& eventName, const EventParameters& parameters) {
  if (!_isInitialized) return;
  FirebaseClient& client = Analytics::Services(GetEngine()).Firebase();
  if (parameters.Empty()) {
    client.LogEvent(eventName);
    return;
  }
  std::vector<FirebaseParameter> list;
  for (const auto& entry : parameters) {
    const auto& [key, value] = entry;
    const auto& name = key;
    // The fallback needs the whole variant for ToText, while its own argument is just the value
    // held.
    const auto& held = value;
    // 32-bit integers are widened to 64 bits. A float has no branch of its own, so like a boolean
    // it goes out as text: 1.5f becomes "1.5".
    std::visit(Overloaded{[&](const std::string& v) { list.push_back({name, v}); },
                          [&](std::int32_t v) { list.push_back({name, std::int64_t{v}}); },
                          [&](std::int64_t v) { list.push_back({name, v}); }, [&](double v) { list.push_back({name, v}); },
                          [&](const auto&) { list.push_back({name, ToText(held)}); }},
               value);
  }
  client.LogEvent(eventName, list);
}

void AnalyticsProviderMetrica::SendEvent(const std::string& eventName, const EventParameters& parameters) {
  Log::Info("**==>> AppMetrica ReportEvent " + eventName);
  // The event waits in the client's buffer, which the hub asks to be sent after each level event.
  Analytics::Services(GetEngine()).Metrica().ReportEvent(eventName, parameters);
}

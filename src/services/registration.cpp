/*
 * Adds the advert and analytics types, the provider base included, to the type registry of the
 * engine's resources; a new provider class needs its place in this list too.
 */
#include "services/registration.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/analytics_provider.h"
#include "services/analytics_providers.h"
#include "services/appsflyer_object_script.h"

void RegisterServices(Engine& engine) {
  engine.GetResources().Types().Add<
      AdsManager, AnalyticsController, AnalyticsProvider, AnalyticsProviderAppsflyer, AnalyticsProviderD2D,
      AnalyticsProviderFacebook, AnalyticsProviderFireBase, AnalyticsProviderMetrica, AppsFlyerObjectScript>();
}

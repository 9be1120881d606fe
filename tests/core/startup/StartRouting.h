#pragma once

#include "data/session/SessionTestStack.h"

#include "data/backend/homepanel/AppSettingsService.h"
#include "data/backend/homepanel/HomePanelService.h"
#include "data/preferences/PreferencesService.h"
#include "support/TestSupport.h"
#include "ui/shell/SplashController.h"

#include <gtest/gtest.h>

// The start's decision with the real services it awaits, against the fake backend (which also
// serves the remote configuration) and profiles in the real keychain-backed storage.
class StartRouting {
public:
    StartRouting()
    {
        ServiceRegistry& services = ServiceRegistry::instance();
        settings = &services.put(std::make_unique<AppSettingsService>(*stack.backendClient, *stack.store));
        QObject::connect(settings, &AppSettingsService::settingsChanged, [this] { settingsArrived = true; });
        homePanel = &services.put(std::make_unique<HomePanelService>(*stack.backendClient, *stack.store));
        preferences = &services.put(std::make_unique<PreferencesService>(*stack.store));
        // No background catalogue refresh unless a test asks for one.
        TestSupport::run(preferences->setAutoUpdateDays(0));
        // The start has to learn the backend from the configuration.
        stack.backendClient->setHosts(SessionTestStack::closedAddress(), {});
        serveConfig("{}");
    }

    // The document, pointed at the fake backend.
    void serveConfig(const std::string& fields)
    {
        std::string document = fields;
        document.insert(1, R"("backend_url":")" + stack.backend.origin() + "\"" + (fields == "{}" ? "" : ","));
        stack.backend.addFile("/config-v2.enc", document);
    }
    ~StartRouting()
    {
        // The settings, home-panel and device-registration requests run on by themselves; a test
        // whose backend answers lets them end before the services go.
        if (!backendHangs) {
            TestSupport::waitUntil([&] { return homePanel->loaded() && settingsArrived; });
            TestSupport::waitUntil([&] { return !registrationExpected || registrationAnswered(); });
        }
    }
    StartRouting(const StartRouting&) = delete;
    StartRouting& operator=(const StartRouting&) = delete;

    Profile addProfile()
    {
        return TestSupport::run(stack.profileStore->addProfile("Home", stack.providerUrl(), "user", "pass",
                                                               SourceType::xtream, false));
    }

    bool registrationAnswered() const { return stack.backend.requestCount("POST /device/register") > 0; }

    RouteTarget resolve()
    {
        SplashController controller;
        TestSupport::run(controller.resolveStartRoute());
        return controller.target().value_or(RouteTarget{"(none)", std::nullopt});
    }

    SessionTestStack stack;
    AppSettingsService* settings = nullptr;
    bool settingsArrived = false;
    bool backendHangs = false;
    bool registrationExpected = false;
    HomePanelService* homePanel = nullptr;
    PreferencesService* preferences = nullptr;
};

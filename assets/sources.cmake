list(APPEND BRELT_APP_ASSETS
    assets/translations/en.json
    assets/translations/ar.json
)

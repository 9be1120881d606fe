list(APPEND BRELT_APP_ASSETS
    assets/branding/brelt_adaptive_fg.png
    assets/branding/brelt_lockup_white.png
)

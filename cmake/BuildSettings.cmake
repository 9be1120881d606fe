# Values that differ between builds of the product. The configuration key is a secret: it is
# empty unless a release build supplies it, and it only ever lands in the generated header.
set(KAVREN_BACKEND_URL "https://api.breltplayer.com" CACHE STRING "Origin of the backend (scheme and host)")
set(BRELT_REMOTE_CONFIG_ADDRESS "https://config.breltplayer.com/config-v2.enc"
    CACHE STRING "Address of the published remote configuration file")
set(BRELT_REMOTE_CONFIG_KEY "" CACHE STRING "Key of the remote configuration file (base64)")
set(BRELT_BUILD_NUMBER "14" CACHE STRING "Build number that follows the version")
# The copyright notice in the version information of the Windows program.
set(BRELT_COPYRIGHT "Copyright (C) Brelt. All rights reserved." CACHE STRING "Copyright notice of the program files")
# The public demo account the sign-in page fills in; its server address comes from the remote configuration.
set(BRELT_DEMO_USER "demo" CACHE STRING "User name of the demo account")
set(BRELT_DEMO_PASSWORD "demo" CACHE STRING "Password of the demo account")

set(BRELT_APP_VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)

# Settings the build fixes: store links, privacy pages, the ad unit.
# Override any of them with -D<NAME>=value at configure time.
set(StoreApplicationId "com.prowl.lionhunt" CACHE STRING "Application id of the game in the store")
set(StorePublisherName "Prowl+Games" CACHE STRING "Publisher name for the store search (spaces as +)")
set(PromotedApplicationId "com.prowl.wildrun" CACHE STRING "Application id promoted by the menu's icon")
set(SocialPageLink "https://twitter.com/prowlgame" CACHE STRING "The maker's social-media page")
set(DialogPrivacyPolicyLink "page:privacy-ads.html" CACHE STRING "Privacy page of the consent dialog (page:NAME is content/pages/NAME)")
set(PanelPrivacyPolicyLink "page:privacy.html" CACHE STRING "Privacy page of the consent panel (page:NAME is content/pages/NAME)")
set(InterstitialAdUnitId "3f2a9c1d7b8e4f60a5c2d9e1b7f3a8c4" CACHE STRING "Ad unit of the level-start interstitial (32 lowercase hex)")

if(NOT InterstitialAdUnitId MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "InterstitialAdUnitId must be 32 lowercase hexadecimal characters")
endif()
string(LENGTH "${InterstitialAdUnitId}" _adUnitLength)
if(NOT _adUnitLength EQUAL 32)
  message(FATAL_ERROR "InterstitialAdUnitId must be 32 lowercase hexadecimal characters")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/prowl/BuildSettings.h @ONLY)
add_library(prowl_settings INTERFACE)
target_include_directories(prowl_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)

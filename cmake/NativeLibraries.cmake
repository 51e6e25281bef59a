# Bullet and libepoxy for the desktop build, as the targets PkgConfig::BULLET and PkgConfig::EPOXY.
#
# By default they are static, position-independent archives that scripts/native-libs builds once
# from Debian's source packages of the installed versions, into a cache outside the clone
# (QT_NATIVE_CACHE, default ~/.cache/quarterturn-native). Every program of the build (the game,
# the tests, the physics floor benchmark) then links the same Bullet, and the game starts without
# the dynamic loader mapping and relocating four more shared libraries. When the script cannot
# fetch or build them it says so on one line and the build takes Debian's shared libraries.

set(native_prefix "")
if(QT_STATIC_LIBS)
  if(DEFINED ENV{QT_NATIVE_CACHE})
    set(native_cache "$ENV{QT_NATIVE_CACHE}")
  elseif(DEFINED ENV{HOME})
    set(native_cache "$ENV{HOME}/.cache/quarterturn-native")
  else()
    set(native_cache "${CMAKE_BINARY_DIR}/native-libs")
  endif()
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/native-libs" "${native_cache}"
    OUTPUT_VARIABLE native_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE native_result)
  if(NOT native_result EQUAL 0 OR NOT EXISTS "${native_prefix}/built")
    set(native_prefix "")
  endif()
  # A rebuilt script or a new compiler or package version names another folder.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/native-libs")
endif()

if(native_prefix)
  message(STATUS "Bullet and libepoxy: static, from ${native_prefix}")
  # A cache folder removed since is built again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${native_prefix}/built")
  add_library(PkgConfig::BULLET INTERFACE IMPORTED)
  set_target_properties(PkgConfig::BULLET PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${native_prefix}/include/bullet"
    INTERFACE_LINK_LIBRARIES "${native_prefix}/lib/libBulletDynamics.a;${native_prefix}/lib/libBulletCollision.a;${native_prefix}/lib/libLinearMath.a")
  # libepoxy opens the GL and EGL libraries itself on its first call.
  add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
  set_target_properties(PkgConfig::EPOXY PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${native_prefix}/include"
    INTERFACE_LINK_LIBRARIES "${native_prefix}/lib/libepoxy.a;${CMAKE_DL_LIBS}")
else()
  message(STATUS "Bullet and libepoxy: Debian's shared libraries")
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
endif()
